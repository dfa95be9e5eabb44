#!/usr/bin/env python3
"""Writes the hand-made seeds of config_request, exclusion_rules and device_path into corpus/.

Run it again after changing an input layout; the placement_pass seeds are minimized runs."""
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
