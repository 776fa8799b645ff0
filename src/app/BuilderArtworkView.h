#pragma once

#include <QImage>
#include <QWidget>

#include <optional>

namespace brindle {

// The picture beside the form: the resource BuilderIcon.png drawn as a
// square as tall as the view, anchored at its bottom-right corner, so the
// left part runs past the view's edge and is clipped. Blank without it.
class BuilderArtworkView : public QWidget {
    Q_OBJECT
public:
    explicit BuilderArtworkView(QWidget *parent = nullptr);

    const std::optional<QImage> &artwork() const { return m_artwork; }
    // The square the picture is drawn into, in the view's coordinates.
    QRect artworkSquare() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const std::optional<QImage> m_artwork;
};

} // namespace brindle
