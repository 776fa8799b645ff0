// `brindle --inspect` of a hostile WOZ, whose 160 map slots all name one
// track that claims the whole file as its bits (or its flux timings), against
// `brindle --inspect` of a sound WOZ of the same size (its 35 tracks and a
// chunk of padding no reader looks at): whole processes, interleaved.
#include "Interleaved.h"

#include "support/Fixtures.h"
#include "support/GcrEncoder.h"
#include "support/Programs.h"
#include "support/VolumeFixtures.h"

#include <QTemporaryDir>

namespace {

// A chunk of an unknown kind: readers skip it, so the file grows and its contents stay.
QByteArray paddedTo(QByteArray woz, qsizetype size)
{
    const qsizetype length = std::max<qsizetype>(0, size - woz.size() - 8);
    QByteArray header("PADS");
    for (int b = 0; b < 4; ++b)
        header.append(char((quint32(length) >> (8 * b)) & 0xFF));
    return woz + header + QByteArray(length, '\0');
}

} // namespace

int main()
{
    QTemporaryDir dir;
    const QByteArray dos = fixtures::volumes::dos33({"HELLO", "MARBLE"}, true);
    const QByteArray sound = fixtures::gcr::woz525(dos);
    struct Case {
        const char *name;
        qsizetype bytes;
        bool asFlux;
    };
    // A WOZ 2 track's block count is 16 bits: a track stays under 32 MiB, rounding up to whole copies included.
    const Case cases[] = {{"1 MB", 1 << 20, false},
                          {"8 MB", 8 << 20, false},
                          {"32 MB", (32 << 20) - 16384, false},
                          {"1 MB of flux", 1 << 20, true}};
    for (const Case &c : cases) {
        const QByteArray hostile = fixtures::gcr::wozOneTrackEverywhere(dos, c.bytes, c.asFlux);
        const QString hostilePath = fixtures::writeFile(dir.filePath("hostile.woz"), hostile);
        const QString soundPath = fixtures::writeFile(dir.filePath("sound.woz"), paddedTo(sound, hostile.size()));
        const QByteArray measure = QByteArray("brindle --inspect of a hostile WOZ (") + c.name
            + " track in every slot) / of a sound WOZ of its size";
        const QString brindle = programs::brindle();
        interleaved::compare(measure.constData(), "<= 2", {"hostile WOZ", brindle, {"--inspect", hostilePath}},
                             {"sound WOZ", brindle, {"--inspect", soundPath}}, c.bytes > (8 << 20) ? 2 : 4,
                             QProcessEnvironment::systemEnvironment());
    }
    return 0;
}
