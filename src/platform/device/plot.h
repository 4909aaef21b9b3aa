// Inside the device only: the pixel write that bars, lines and text share.
#pragma once

namespace device {

// Sets one pixel if it is on the screen, without bumping the version: each
// drawing operation bumps it once.
void device_plot(int x, int y, int color);

}  // namespace device
