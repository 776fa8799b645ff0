// brindle-codesign: ad-hoc signing of an application bundle where the
// system's own signing tool is not available.
//   brindle-codesign --force --sign - BUNDLE

#include "BundleSigner.h"
#include "platform/Utf8.h"

#include <QString>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    if (argc != 5 || std::strcmp(argv[1], "--force") != 0 || std::strcmp(argv[2], "--sign") != 0
        || std::strcmp(argv[3], "-") != 0) {
        std::fputs("usage: brindle-codesign --force --sign - BUNDLE\n", stderr);
        return 2;
    }
    if (!brindle::isValidUtf8(argv[4])) {
        std::fprintf(stderr, "brindle-codesign: %s: the path is not valid UTF-8\n", argv[4]);
        return 1;
    }
    if (!brindle::codesign::signPrintingFailure(QString::fromUtf8(argv[4]), true))
        return 1;
    return 0;
}
