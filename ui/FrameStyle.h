// Frames as the windows were designed: an etched edge whose top runs through the middle
// of the caption and breaks for it, with the controls close below. The look of
// everything else is the application's style.
#pragma once

class QGroupBox;

namespace kolvane {

// One style shared by all such frames.
void useDesignedFrame(QGroupBox* frame);

}  // namespace kolvane
