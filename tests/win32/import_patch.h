// Stands in for a system function that the program's code calls, for as long as the patch lives:
// the program and these tests are one executable, and every call of an imported function goes
// through that function's slot in the executable's import table. Some calls have no effect
// under Wine that a test could see (integrity levels, the foreground lock, skipping the own
// process's events); a stand-in that records its arguments and calls the real function shows
// that they are made, and how.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>

namespace brenvolt {

class ImportPatch {
 public:
  // dll as the import table names it, case aside (for example "user32.dll").
  template <class Function>
  ImportPatch(const char* dll, const char* function, Function* replacement) {
    slot_ = FindSlot(dll, function);
    EXPECT_NE(slot_, nullptr) << "the executable does not import " << function << " from " << dll;
    if (slot_ == nullptr) return;
    original_ = *slot_;
    Write(reinterpret_cast<std::uintptr_t>(replacement));
  }
  ~ImportPatch() {
    if (slot_ != nullptr) Write(original_);
  }
  ImportPatch(const ImportPatch&) = delete;
  ImportPatch& operator=(const ImportPatch&) = delete;

  // The real function, for the stand-in to pass its call on to.
  template <class Function>
  Function Original() const {
    return reinterpret_cast<Function>(original_);
  }

 private:
  static std::uintptr_t* FindSlot(const char* dll, const char* function) {
    auto* const base = reinterpret_cast<unsigned char*>(::GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* descriptor =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         descriptor->Name != 0; ++descriptor) {
      if (::lstrcmpiA(reinterpret_cast<const char*>(base + descriptor->Name), dll) != 0) continue;
      const auto* names =
          reinterpret_cast<const IMAGE_THUNK_DATA*>(base + descriptor->OriginalFirstThunk);
      auto* slots = reinterpret_cast<std::uintptr_t*>(base + descriptor->FirstThunk);
      for (; names->u1.AddressOfData != 0; ++names, ++slots) {
        if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
        const auto* name =
            reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
        if (::lstrcmpA(reinterpret_cast<const char*>(name->Name), function) == 0) return slots;
      }
    }
    return nullptr;
  }

  void Write(std::uintptr_t value) {
    DWORD protection = 0;
    ASSERT_NE(::VirtualProtect(slot_, sizeof(*slot_), PAGE_READWRITE, &protection), FALSE);
    *slot_ = value;
    ::VirtualProtect(slot_, sizeof(*slot_), protection, &protection);
  }

  std::uintptr_t* slot_ = nullptr;
  std::uintptr_t original_ = 0;
};

}  // namespace brenvolt
