#pragma once
// How the media readers (textures, sheets, fonts, sounds, stand-ins) reach files.
//
// Paths given by content go through the file service's search paths on the main thread;
// a worker thread reads only the full path resolved for it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng::media {

// The full path of a content path; empty when the file service finds no such file.
std::string fullPath(const std::string& path);
// The whole file, looked up through the search paths; none when it cannot be read.
std::optional<std::string> readText(const std::string& path);
// The whole file at a full path; safe on any thread.
std::optional<std::vector<uint8_t>> readBytesAt(const std::string& fullPath);
// "a/b/c.png" -> "a/b/"; "c.png" -> "".
std::string folderOf(const std::string& path);
// A path named inside a file (a sheet's texture, a font's page), taken relative to the
// folder of the file that names it.
std::string besideFile(const std::string& file, const std::string& named);

}  // namespace eng::media
