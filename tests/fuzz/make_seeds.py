#!/usr/bin/env python3
"""Writes the hand-made seeds into corpus/: those of config_request, exclusion_rules and
device_path, and a few of placement_pass.

Run it again after changing an input layout; the other placement_pass seeds are minimized runs."""
import pathlib
import struct

HERE = pathlib.Path(__file__).resolve().parent
SEP = b"\xff\xff"


def utf16(text):
    return text.encode("utf-16-le", "surrogatepass")


def write(target, seeds):
    folder = HERE / "corpus" / target
    folder.mkdir(parents=True, exist_ok=True)
    for name, data in seeds.items():
        (folder / name).write_bytes(data)


def copy_data(offset, cb_data, payload):
    return bytes([offset - 1]) + struct.pack("<I", cb_data) + payload


config = utf16("/Config\0")
write("config_request", {
    "as-sent": copy_data(1, 18, config),
    "no-terminator": copy_data(3, 14, utf16("/Config")),
    "odd-size": copy_data(2, 13, config),
    "lower-case": copy_data(4, 18, utf16("/config\0")),
    "trailing-text": copy_data(5, 20, utf16("/Configx\0")),
    "inner-zero": copy_data(6, 18, utf16("/Con\0fig\0")),
    "empty": copy_data(7, 0, b""),
    "longer-than-a-buffer": copy_data(1, 600, utf16("A" * 300)),
})

def fields(*texts):
    return SEP.join(utf16(text) for text in texts)


write("exclusion_rules", {
    "desktop": fields("Program Manager", "Progman", ""),
    "view-slider": fields("表示スライダー コントロール", "ViewControlClass", ""),
    "drag-image": fields("Drag", "SysDragImage", ""),
    "start-button": fields("スタート", "Button", "C:\\Windows\\explorer.exe"),
    "start-menu": fields("スタート メニュー", "DV2ControlHost", ""),
    "jump-list": fields("ジャンプ リスト", "DV2ControlHost", ""),
    "secondary-taskbar": fields("", "Shell_SecondaryTrayWnd", "C:\\Windows\\explorer.exe"),
    "screen-saver": fields("Night", "Saver", "C:\\Savers\\Night.Scr"),
    "delimiter-after-stop": fields("x", "y", "C:\\old.scr\\tool"),
    "surrogates-and-nulls": fields("\ud800a\0", "\udc00", "C:\\a:b.SCR."),
    "ordinary": fields("Notes - Editor", "EditorFrame", "C:\\Tools\\editor.exe"),
})


def devices(mask, prefix_drive, rest, names):
    """names: one entry per drive from A; None for a drive without a device name."""
    data = struct.pack("<I", mask) + bytes([prefix_drive]) + utf16(rest)
    for name in names:
        data += SEP + (b"" if name is None else utf16("=" + name))
    return data


def bit(letter):
    return 1 << (ord(letter) - ord("A"))


VOLUME = "\\Device\\HarddiskVolume"
write("device_path", {
    "drive-c": devices(bit("C"), 2, "\\Windows\\a.exe", [None, None, VOLUME + "1"]),
    "prefix-of-another": devices(bit("C") | bit("E"), 255, VOLUME + "10\\x.exe",
                                 [None, None, VOLUME + "1", None, VOLUME + "10"]),
    "same-device-twice": devices(bit("D") | bit("F"), 3, "\\y.exe",
                                 [None, None, None, VOLUME + "3", None, VOLUME + "3"]),
    "device-alone": devices(bit("C"), 255, VOLUME + "1", [None, None, VOLUME + "1"]),
    "empty-device-name": devices(bit("A"), 0, "\\z.exe", [""]),
    "high-bits-only": devices(0xFC000000, 0, "\\w.exe", [VOLUME + "1"]),
    "case-differs": devices(bit("B"), 255, "\\device\\harddiskvolume1\\v.exe",
                            [None, VOLUME + "1"]),
})


def pass_steps(*values):
    """The placement_pass driver's choices in the order it makes them, each in one byte (every
    range it picks from is under 256); FuzzedDataProvider takes integers from the input's end."""
    return bytes(reversed(values))


TRUE, FIRST_MONITOR, SECOND_MONITOR, APP, OTHER = 1, 0, 1, 0, 2  # indices into the driver's tables
PASS = 11  # the driver's step that delivers an event of a window it picks


def ordinary_window(handle, top, style=0, monitor=FIRST_MONITOR):
    """Step 0: an editor window; top indexes the driver's coordinates, style its styles (0
    framed, 1 without a sizing border)."""
    return (0, handle, TRUE, 1, TRUE, 1, TRUE, 1, TRUE, style,
            TRUE, 8, TRUE, top, TRUE, 9, TRUE, 10,  # 100, top, 600, 1079
            0, monitor, monitor)


write("placement_pass", {
    # The event of the other window comes while the pass for the app's waits for the taskbar
    # query, and brings the other window to the front; its nested pass finds no taskbar. The
    # outer pass then judges the other window, now the event's, and moves it.
    "nested-pass-in-the-taskbar-query-changes-the-judged-window": pass_steps(
        1, FIRST_MONITOR, 2,                      # one monitor; the system counts 1
        3, 1, TRUE, 1,                            # the taskbar: at the top, 40 pixels tall
        *ordinary_window(APP, 4),                 # top 20
        *ordinary_window(OTHER, 3),               # top 19
        1, APP,                                   # the app's window in front
        4, 0, TRUE, 0,                            # one taskbar answer: none
        6, 0, 0, OTHER, 1, 0,                     # inside the next taskbar query: the other
                                                  # window comes to the front, and its event
        PASS, APP),                               # the app's event
    # Three events of the app's window, each delivered inside the taskbar query of the pass
    # before: the innermost pass moves the window, the two around it are evaluated and count at
    # the guard, and the guard stops the outermost.
    "passes-nested-in-the-taskbar-query-reach-the-guard-first": pass_steps(
        1, FIRST_MONITOR, 2,
        3, 1, TRUE, 1,
        *ordinary_window(APP, 4),
        1, APP,
        6, 0, 2, APP, 0, 0, APP, 0, 0, APP, 0, 0,  # three events, the desktop unchanged
        PASS, APP),
    # Slid 20 pixels under the taskbar (step 7), and as large as its monitor without a sizing
    # border: left alone as full screen.
    "full-screen-without-a-sizing-border": pass_steps(
        1, FIRST_MONITOR, 2,
        3, 1, TRUE, 1,
        *ordinary_window(APP, 4, style=1),
        1, APP,
        7, APP, 19, 3, 1, 1,                      # the monitor's width and height exactly
        PASS, APP),
    # With one monitor, a window slid under the taskbar whose left edge lies one pixel beyond
    # the taskbar's right end: left alone.
    "one-monitor-window-beyond-the-taskbar-end": pass_steps(
        1, FIRST_MONITOR, 2,
        3, 1, TRUE, 1,
        *ordinary_window(APP, 4),
        1, APP,
        7, APP, 19, 1, 2,                         # left edge at the taskbar's right + 1
        PASS, APP),
    # On the second monitor, under the bar the shell shows along its top (step 9), 48 pixels
    # tall: moved onto that bar. The other window's event comes while the pass waits for the
    # auto-hide query; the move and the guard's record stay the app's.
    "under-another-monitors-bar-with-a-pass-nested-in-the-auto-hide-query": pass_steps(
        2, FIRST_MONITOR, SECOND_MONITOR, 3,      # two monitors; the system counts 2
        # Step 5 reads the rectangle before the monitor it is for: 1920, 0, 2^31 - 1, 1080.
        5, TRUE, 13, TRUE, 0, TRUE, 18, TRUE, 11, SECOND_MONITOR,
        3, 1, TRUE, 1,
        9, 1, TRUE, SECOND_MONITOR, 49, 1, 1,     # one bar, shown, across the monitor's top
        *ordinary_window(APP, 4, monitor=SECOND_MONITOR),
        1, APP,
        6, 15, 0, OTHER, 0, 0,                    # inside the auto-hide query: one event
        PASS, APP),
})


def dictionary(name, words):
    lines = []
    for word in words:
        escaped = "".join(f"\\x{byte:02X}" for byte in utf16(word))
        lines.append(f'"{escaped}"')
    (HERE / f"{name}.dict").write_text(
        "# UTF-16LE words for libFuzzer's -dict, written by make_seeds.py\n" + "\n".join(lines) +
        "\n")


dictionary("config_request", ["/Config", "/config", "\0"])
dictionary("exclusion_rules", [
    "Program Manager", "表示スライダー コントロール", "ViewControlClass", "Drag", "SysDragImage",
    "スタート", "Button", "EXPLORER.EXE", "explorer.exe", "スタート メニュー", "ジャンプ リスト",
    "DV2ControlHost", "Shell_SecondaryTrayWnd", ".SCR", ".scr", "\\", ":", "."])
dictionary("device_path", [VOLUME, "\\Device\\", "\\", ":"])
