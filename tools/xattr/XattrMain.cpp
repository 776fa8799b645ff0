// brindle-xattr: clears extended attributes where the system's own tool is
// not available.
//   brindle-xattr -cr PATH

#include "AttributeClearing.h"
#include "platform/Error.h"

#include <QString>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    if (argc != 3 || std::strcmp(argv[1], "-cr") != 0) {
        std::fputs("usage: brindle-xattr -cr PATH\n", stderr);
        return 2;
    }
    try {
        brindle::xattr::clearTree(QString::fromLocal8Bit(argv[2]));
    } catch (const brindle::Error &error) {
        std::fprintf(stderr, "brindle-xattr: %s\n", error.description().simplified().toUtf8().constData());
        return 1;
    }
    return 0;
}
