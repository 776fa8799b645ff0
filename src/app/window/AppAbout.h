#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTextBrowser>
#include <QUrl>

#include <functional>
#include <memory>

class QMessageBox;
class QWidget;

namespace brindle {

// The About box (name, version, icon) and the credits window behind its
// "More…" button. One lives as long as the builder; the credits window is
// made on first use, hidden when closed and shown again later.
class AppAbout : public QObject {
    Q_OBJECT
public:
    // What waits for a person or leaves the program. The defaults run the
    // alert modally and hand addresses to the desktop; tests script both.
    struct Seams {
        std::function<void(QMessageBox &)> runAlert;
        std::function<void(const QUrl &)> openUrl;
    };

    explicit AppAbout(Seams seams = {}, QObject *parent = nullptr);
    ~AppAbout() override;

    // Told true when the credits are shown and false when their window closes.
    std::function<void(bool)> creditsVisibilityChanged;

    void show();
    void showCredits();
    // Opens the project's source page; an address that does not parse opens nothing.
    void openSource();

    QWidget *creditsWindow() const { return m_creditsWindow.get(); }
    QTextBrowser *creditsText() const { return m_creditsText; }

    // The settings of the credits (table About): the first core's name and
    // the three pages.
    static QString firstCoreName();
    static QString firstCorePage();
    static QString secondCorePage();
    static QString sourcePage();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void makeCreditsWindow();
    void windowWillClose();
    void openAddress(const QUrl &url);

    Seams m_seams;
    std::unique_ptr<QWidget> m_creditsWindow;
    QPointer<QTextBrowser> m_creditsText;
};

} // namespace brindle
