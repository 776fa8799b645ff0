#pragma once

// Where every control of the builder's form sits, each frame written once.
// A frame is the x and y of its bottom-left corner, measured from the form's
// bottom left with y growing upwards, then its width and height; its name
// is the object name the placed control carries, so tests find it by that.

#include <array>

namespace brindle::builderFrames {

struct Frame {
    const char *name;
    int x;
    int y;
    int width;
    int height;
};

// The window's content: the artwork, and beside it the form.
inline constexpr int artworkWidth = 383;
inline constexpr int formWidth = 620;
inline constexpr int formHeight = 760;

// From the top of the form to the bottom.
inline constexpr Frame heading{"heading", 28, 700, 560, 32};
inline constexpr Frame chooseDisksButton{"chooseDisksButton", 28, 658, 160, 32};
// The status line, centred on the Choose Disks button once placed.
inline constexpr Frame summary{"summary", 212, 658, 380, 32};
// Widened to its text where that is longer.
inline constexpr Frame snapshotButton{"snapshotButton", 28, 610, 160, 32};
// Centred on the snapshot button once placed.
inline constexpr Frame snapshotLabel{"snapshotLabel", 212, 614, 334, 24};
inline constexpr Frame snapshotClearButton{"snapshotClearButton", 558, 614, 28, 24};
inline constexpr Frame snapshotSeparator{"snapshotSeparator", 28, 598, 564, 1};

// Each label here is centred on the control to its right once both are placed.
inline constexpr Frame appNameLabel{"appNameLabel", 28, 558, 110, 24};
inline constexpr Frame appName{"appName", 140, 555, 452, 28};
inline constexpr Frame startupSlotLabel{"startupSlotLabel", 28, 511, 110, 24};
inline constexpr Frame startupSlot{"startupSlot", 140, 508, 452, 28};
inline constexpr Frame speedLabel{"speedLabel", 28, 465, 110, 24};
inline constexpr Frame speed{"speed", 140, 462, 128, 28};
inline constexpr Frame memoryLabel{"memoryLabel", 284, 465, 112, 24};
inline constexpr Frame memory{"memory", 398, 462, 194, 28};

// One group per drive kind, in slot order: a label that widens to its text
// plus a margin, and a pop-up that gives up the same width so that the group
// keeps its place. The label is centred on its pop-up.
inline constexpr int driveCountLabelMargin = 4;
inline constexpr std::array<Frame, 3> driveCountLabels{{
    {"driveCountLabel0", 28, 410, 102, 24},
    {"driveCountLabel1", 218, 410, 102, 24},
    {"driveCountLabel2", 408, 410, 102, 24},
}};
inline constexpr std::array<Frame, 3> driveCounts{{
    {"driveCount0", 136, 407, 70, 28},
    {"driveCount1", 326, 407, 70, 28},
    {"driveCount2", 516, 407, 70, 28},
}};

inline constexpr Frame diskListLabel{"diskListLabel", 28, 379, 564, 24};
inline constexpr Frame mountList{"mountList", 28, 198, 564, 180};
inline constexpr Frame diskListHint{"diskListHint", 28, 146, 450, 40};

inline constexpr Frame iconPreview{"iconPreview", 28, 76, 64, 64};
inline constexpr Frame chooseIconButton{"chooseIconButton", 108, 92, 210, 32};
inline constexpr Frame exportSeparator{"exportSeparator", 28, 66, 564, 1};
inline constexpr Frame fullScreen{"fullScreen", 28, 30, 280, 24};
inline constexpr Frame exportButton{"exportButton", 402, 25, 190, 34};

} // namespace brindle::builderFrames
