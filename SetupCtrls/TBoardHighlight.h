#pragma once
// A highlight circle over a spot of the card photograph. It tints what lies beneath it with a
// soft ring (blue, yellow or red by kind), lights up when the mouse enters it and shows the popup
// window that holds its option panel; a click pins that popup. Circles on one board image with
// the same Title and kind form a group: they light together and share one popup and one menu
// item. Each group lists itself in a submenu of the board image's main menu, whose order is the
// chain that the popups' Previous and Next buttons walk.

#include "Types.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QEnterEvent;
class QEvent;
class QMouseEvent;
class QPaintEvent;
class TMainMenu;
class TMenuItem;
class TPopupForm;
class TRadioPanel;

class TBoardHighlight : public QWidget {
    Q_OBJECT
    Q_MOC_INCLUDE("TRadioPanel.h")

public:
    enum THighlightType : quint8 { htOptions, htSettings, htCalibration };
    Q_ENUM(THighlightType)

private:
    Q_PROPERTY(bool CreatePopup READ createPopup WRITE setCreatePopup)
    Q_PROPERTY(THighlightType HighlightType READ highlightType WRITE SetHighlightType)
    Q_PROPERTY(TRadioPanel* RadioPanel READ radioPanel WRITE SetRadioPanel)
    Q_PROPERTY(QString Title READ title WRITE SetTitle)
    Q_PROPERTY(TNotifyEvent OnClick READ onClick WRITE setOnClick)

public:
    explicit TBoardHighlight(QWidget* parent = nullptr);
    ~TBoardHighlight() override;

    bool createPopup() const { return FCreatePopup; }
    void setCreatePopup(bool value);
    THighlightType highlightType() const { return FHighlightType; }
    // Sets the tint colour and strengths; the images already computed stay as they are.
    void SetHighlightType(THighlightType value);
    TRadioPanel* radioPanel() const;
    // Refused (silently) when another group on the same parent already uses the panel.
    void SetRadioPanel(TRadioPanel* value);
    QString title() const { return FTitle; }
    // Touches neither the menu item nor an existing popup.
    void SetTitle(const QString& value);

    TNotifyEvent OnClick;
    TNotifyEvent onClick() const { return OnClick; }
    void setOnClick(const TNotifyEvent& handler) { OnClick = handler; }

    // The mouse entered or left the circle. `wparam` 1 marks a notification forwarded by a group
    // member, which is not forwarded again.
    Q_INVOKABLE void mouseEnterNotify(int wparam);
    Q_INVOKABLE void mouseLeaveNotify(int wparam);
    // Runs OnClick, then pins the group's popup.
    Q_INVOKABLE void click();

    void PinPopup();
    void PinAndFocusPopup();
    void Unlight();
    void SetPopupActive(bool active, bool propagate);

    // Popup window (built on first use, owned by this circle).
    void ShowPopup();
    void PopupClose();
    void DoneButtonClick();

    // Menu entries and the walk through them.
    void RegisterInMenu();
    void SetMenuChecked(bool value);
    void MenuItemClick(QObject* sender);
    void PreviousButtonClick();
    void NextButtonClick();

    static QString StripAmpersands(const QString& title);
    // The stem of the menu item's component name; "Item" when no letter or "_" survives.
    static QString TitleToIdent(const QString& title);

    // The circles on the same parent with the same Title and kind, this one included, in the
    // parent's child order.
    QList<TBoardHighlight*> groupMembers() const;

    // State, for the popup, the board image and tests.
    bool lit() const { return FLit; }
    bool pinned() const { return FPinned; }
    bool popupActive() const { return FPopupActive; }
    bool prepared() const { return FPrepared; }
    TPopupForm* popup() const { return FPopup; }
    TMainMenu* boardMenu() const;
    QString captionText() const { return FCaptionText; }
    QString nameBase() const { return FNameBase; }
    TColor tintColor() const { return FTintColor; }
    float idleStrength() const { return FIdleStrength; }
    float litStrength() const { return FLitStrength; }
    float fullStrength() const { return FFullStrength; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Prepare();
    void RenderImages();
    bool onBoardImage() const;
    QList<QPointer<TBoardHighlight>> guardedGroup() const;
    // Items of the kind's submenus whose caption is Title; used by the check mark and the walk.
    TMenuItem* findMenuItem(QList<TMenuItem*>* siblings) const;
    void walk(int step);

    QImage FIdleImage;
    QImage FFullImage;
    QImage FLitImage;
    float FIdleStrength = 0.0f;
    float FFullStrength = 0.0f;
    float FLitStrength = 0.0f;
    TColor FTintColor = clBlack;
    THighlightType FHighlightType = htOptions;
    bool FLit = false;
    TPopupForm* FPopup = nullptr;
    QString FTitle;
    QString FCaptionText;
    QString FNameBase;
    QPointer<TMainMenu> FBoardMenu;
    bool FPrepared = false;
    bool FCreatePopup = true;
    bool FPinned = false;
    QPointer<TRadioPanel> FRadioPanel;
    bool FPopupActive = false;
    bool FPressed = false;
};
