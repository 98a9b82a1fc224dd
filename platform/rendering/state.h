// Shared between the rendering module's source files. Not for game code.
#pragma once

namespace eng::rendering_detail {
void reset_settings();
void reset_capture();
}  // namespace eng::rendering_detail
