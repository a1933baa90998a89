#pragma once
// Internal to the 3D shaders: the program texts they ship as class-path resources, read once and kept.

#include <string>

namespace vuz::shader_texts {

// The resource's text, read on first request; a failed read is tried again next time. The reference stays
// valid for the whole run.
const std::string &classpathText(const char *path);

} // namespace vuz::shader_texts
