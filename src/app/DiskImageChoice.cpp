#include "app/DiskImageChoice.h"

#include "disk/DiskImageDevice.h"
#include "text/Intl.h"

namespace brindle::diskImageChoice {

bool hasDiskImageName(const QString &path)
{
    return diskImageDevice::hasExtension(path);
}

QString notADiskImageText()
{
    //: Builder: User-visible label, instruction, or error message.
    return text::localized("Builder",
                           "Choose a disk image file: WOZ, 2IMG, or a raw image of a 5.25-inch or 3.5-inch "
                           "floppy or a hard disk.",
                           "chooseADiskImageFile");
}

} // namespace brindle::diskImageChoice
