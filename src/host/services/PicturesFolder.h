#pragma once

#include <filesystem>

namespace rollway {

// The user's pictures folder: $XDG_PICTURES_DIR, else the one named in the XDG user-dirs file,
// else ~/Pictures.
std::filesystem::path PicturesFolder();

}  // namespace rollway
