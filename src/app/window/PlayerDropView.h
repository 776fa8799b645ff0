#pragma once

#include <QImage>
#include <QStringList>
#include <QWidget>

#include <functional>

class QMimeData;

namespace brindle {

// The builder window's content: takes dropped files, or else a dropped picture.
class PlayerDropView : public QWidget {
    Q_OBJECT
public:
    explicit PlayerDropView(QWidget *parent = nullptr);

    std::function<void(const QStringList &paths)> openFiles;
    std::function<void(const QImage &picture)> openImage;

    // The local files among the data's URLs, in order; other URLs are left out.
    static QStringList filePaths(const QMimeData &data);
    // The picture in the data (PNG, TIFF or any image the data carries), or a
    // null image. Oversized or broken pictures give a null image.
    static QImage picture(const QMimeData &data);

    // Hands the data to a callback; false when it holds neither files nor a picture.
    bool performDrop(const QMimeData &data);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};

} // namespace brindle
