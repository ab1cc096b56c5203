// Reads the shared libraries an ELF file asks the dynamic loader for (its DT_NEEDED entries),
// as `readelf -d` shows them, without running it.
#pragma once

#include <cstring>
#include <elf.h>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorrel::testing {

// The DT_NEEDED names of the 64-bit little-endian ELF file at `path`, in file order. Throws
// std::runtime_error when the file is no such ELF file or has no dynamic section.
inline std::vector<std::string> neededLibraries(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  auto read = [&](std::size_t offset, auto& into) {
    if (offset + sizeof into > bytes.size())
      throw std::runtime_error(path + ": truncated ELF file");
    std::memcpy(&into, bytes.data() + offset, sizeof into);
  };
  Elf64_Ehdr header;
  read(0, header);
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64)
    throw std::runtime_error(path + ": not a 64-bit ELF file");

  std::vector<Elf64_Phdr> segments(header.e_phnum);
  for (std::size_t at = 0; at < segments.size(); ++at)
    read(header.e_phoff + at * header.e_phentsize, segments[at]);
  // Dynamic entries hold addresses; the loaded segments say where those are in the file.
  auto fileOffset = [&](Elf64_Addr address) -> std::size_t {
    for (const Elf64_Phdr& segment : segments)
      if (segment.p_type == PT_LOAD && address >= segment.p_vaddr &&
          address < segment.p_vaddr + segment.p_filesz)
        return address - segment.p_vaddr + segment.p_offset;
    throw std::runtime_error(path + ": an address outside every loaded segment");
  };

  for (const Elf64_Phdr& segment : segments) {
    if (segment.p_type != PT_DYNAMIC) continue;
    std::vector<Elf64_Xword> needed;
    Elf64_Addr strings = 0;
    for (std::size_t at = segment.p_offset;
         at + sizeof(Elf64_Dyn) <= segment.p_offset + segment.p_filesz; at += sizeof(Elf64_Dyn)) {
      Elf64_Dyn entry;
      read(at, entry);
      if (entry.d_tag == DT_NULL) break;
      if (entry.d_tag == DT_NEEDED) needed.push_back(entry.d_un.d_val);
      if (entry.d_tag == DT_STRTAB) strings = entry.d_un.d_ptr;
    }
    std::vector<std::string> names;
    const std::size_t table = fileOffset(strings);
    for (const Elf64_Xword name : needed) {
      if (table + name >= bytes.size()) throw std::runtime_error(path + ": a name past the end");
      names.emplace_back(bytes.c_str() + table + name);
    }
    return names;
  }
  throw std::runtime_error(path + ": no dynamic section");
}

} // namespace quorrel::testing
