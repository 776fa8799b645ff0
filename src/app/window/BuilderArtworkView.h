#pragma once

#include <QFuture>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <optional>

namespace brindle {

// The picture beside the form: the resource BuilderIcon.png drawn as a
// square as tall as the view, anchored at its bottom-right corner, so the
// left part runs past the view's edge and is clipped. Blank without it.
// The picture is decoded on another thread so the window need not wait for
// it; it is drawn as soon as it is there.
class BuilderArtworkView : public QWidget {
    Q_OBJECT
public:
    explicit BuilderArtworkView(QWidget *parent = nullptr);

    // The picture (waits for the decoding); none without the resource.
    const std::optional<QImage> &artwork() const;
    // The square the picture is drawn into, in the view's coordinates.
    QRect artworkSquare() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFuture<std::optional<QImage>> m_loading;
    mutable std::optional<std::optional<QImage>> m_artwork;
    QPixmap m_scaled; // the picture at the size it is drawn
};

} // namespace brindle
