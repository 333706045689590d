#pragma once
// The card photograph: a panel that draws its picture and is the parent of the highlight circles,
// which sit in its client coordinates over the parts they explain.
//
// At run time the image re-centres itself on its parent at every paint, measured by the parent's
// outer size (a form's window size with frame and menu bar). The position it had at its first
// paint, the one its form file gave it, stays readable through designLeft()/designTop() so popups
// can be placed relative to where the form was laid out.
//
// The image owns the groups of its circles (THighlightGroup), one per Title and kind.
//
// The guided tour starts with StartSetupEvent (the program's WM_STARTSETUP, sent synchronously)
// or startSetup(): the image then acts on its First circle as the mouse would, in order:
//     mouseEnterNotify(), click(), mouseLeaveNotify()

#include "JpegPicture.h"
#include "TBoardHighlight.h"

#include <QEvent>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class QMenuBar;
class QMouseEvent;
class QPaintEvent;
class THighlightGroup;

class TBoardImage : public QWidget {
    Q_OBJECT
    Q_MOC_INCLUDE(<QMenuBar>)
    Q_PROPERTY(TBoardHighlight* First READ first WRITE setFirst NOTIFY firstChanged)
    Q_PROPERTY(QMenuBar* Menu READ menu WRITE setMenu NOTIFY menuChanged)
    Q_PROPERTY(bool CenterOnForm READ centerOnForm WRITE setCenterOnForm NOTIFY centerOnFormChanged)
    Q_PROPERTY(bool Scale READ scale WRITE setScale NOTIFY scaleChanged)
    Q_PROPERTY(bool AutoSize READ autoSize WRITE setAutoSize NOTIFY autoSizeChanged)
    Q_PROPERTY(bool Center READ center WRITE setCenter NOTIFY centerChanged)
    Q_PROPERTY(QString Picture READ pictureSource WRITE setPictureSource NOTIFY pictureChanged)
    Q_PROPERTY(bool Stretch READ stretch WRITE setStretch NOTIFY stretchChanged)
    Q_PROPERTY(bool Transparent READ transparent WRITE setTransparent NOTIFY transparentChanged)

public:
    // WM_USER + 162, both parameters 0.
    static constexpr int WM_STARTSETUP = 0x400 + 162;
    static constexpr QEvent::Type StartSetupEvent = static_cast<QEvent::Type>(QEvent::User + 0x4A2);

    explicit TBoardImage(QWidget* parent = nullptr);

    // The circle where the tour starts; not owned, not watched beyond becoming null when it is
    // destroyed.
    TBoardHighlight* first() const { return m_first; }
    void setFirst(TBoardHighlight* first);
    // The menu the circles extend; the image itself never uses it.
    QMenuBar* menu() const;
    void setMenu(QMenuBar* menu);

    // The group of this image's circles with this Title and kind, made on first use.
    THighlightGroup* groupFor(const QString& title, TBoardHighlight::THighlightType type);
    // Its groups, in the order they were made.
    QList<THighlightGroup*> groups() const;

    bool centerOnForm() const { return m_centerOnForm; }
    void setCenterOnForm(bool value);
    bool scale() const { return m_scale; }
    void setScale(bool value);
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool value);
    bool center() const { return m_center; }
    void setCenter(bool value);
    bool stretch() const { return m_stretch; }
    void setStretch(bool value);
    bool transparent() const { return m_transparent; }
    void setTransparent(bool value);

    // The picture: a copy goes into the image's own picture, then PictureChanged runs.
    const JpegPicture& picture() const { return m_picture; }
    void setPicture(const JpegPicture& picture);
    // The file or resource the picture was loaded from (e.g. ":/board.jpg"); empty after
    // setPicture(). Throws std::runtime_error with the decoder's message when loading fails,
    // leaving the picture as it was.
    QString pictureSource() const { return m_pictureSource; }
    void setPictureSource(const QString& source);

    QRect PictureRect() const;
    void PictureChanged();
    // No colour palettes on this platform: these find none and do nothing.
    bool PaletteChanged();
    bool GetPalette() const;
    // Auto-size query: proposes the picture's size. Always answers yes.
    bool CanAutoSize(int& newWidth, int& newHeight) const;

    void startSetup();

    double aspectRatio() const { return FAspectRatio; }
    bool inPaint() const { return FInPaint; }
    bool designPosSaved() const { return FDesignPosSaved; }
    int designLeft() const { return FDesignLeft; }
    int designTop() const { return FDesignTop; }
    // The platform need not erase the background before a paint.
    bool isOpaque() const { return testAttribute(Qt::WA_OpaquePaintEvent); }

signals:
    void clicked();
    void doubleClicked();
    void firstChanged(TBoardHighlight* first);
    void menuChanged(QMenuBar* menu);
    void centerOnFormChanged(bool value);
    void scaleChanged(bool value);
    void autoSizeChanged(bool value);
    void centerChanged(bool value);
    void pictureChanged();
    void stretchChanged(bool value);
    void transparentChanged(bool value);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // This program has no form designer; the design-mode branches stay for their structure.
    static constexpr bool designMode() { return false; }
    // Moves the image to the centre of its parent's outer size; true when it moved.
    bool centreOnParent();
    void recordDesignPos();
    void watchWindow();
    QSize parentOuterSize() const;

    QPointer<TBoardHighlight> m_first;
    QPointer<QMenuBar> m_menu;
    QList<QPointer<THighlightGroup>> m_groups;
    QPointer<QWidget> m_watchedWindow;
    bool m_centerOnForm = true;
    bool m_scale = true;
    bool m_autoSize = true;
    bool m_center = false;
    bool m_stretch = false;
    bool m_transparent = false;
    bool m_pressed = false;
    JpegPicture m_picture;
    QString m_pictureSource;

    double FAspectRatio = 1.0;
    bool FInPaint = false;
    bool FDesignPosSaved = false;
    int FDesignLeft = 0;
    int FDesignTop = 0;
};
