#pragma once
// The setup guide's main window. Its components come from the layout resource ":/MainForm.layout";
// this class only holds references to them and the handlers their events are connected to (slots
// under the layout's handler names, the form as receiver). The handlers are split by concern:
// TMainForm.cpp (start-up and menus), MainFormBaseAddress.cpp (control base address),
// MainFormPortOptions.cpp (mode, termination, clock, port disable), MainFormPortResources.cpp
// (programming the card's port addresses and IRQ).

#include "MainFormComponents.h"
#include "TForm.h"

#include <QHash>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

class CardWriter;
class QAction;
class QCheckBox;
class QCloseEvent;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class TBoardHighlight;
class TBoardImage;
class TRadioPanel;
class TSetupSupporter;
class TTwoJumper;
class TUpDown;

class TMainForm : public TForm {
    Q_OBJECT

public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // Builds the form from its layout resource and runs FormCreate. Throws AppError with a
    // readable text when the layout cannot be read or does not hold every component.
    static std::unique_ptr<TMainForm> create();
    // The same from a layout text (tests feed broken layouts through it).
    static std::unique_ptr<TMainForm> createFromLayout(const QString& layoutText);

    // One field per component, named as in the layout.
#define TMAINFORM_DECLARE_FIELD(Type, Name) Type* Name = nullptr;
    TMAINFORM_COMPONENTS(TMAINFORM_DECLARE_FIELD)
#undef TMAINFORM_DECLARE_FIELD

    bool CheckPortSetting(const QString& text, const QString& description);
    static std::uint8_t ReadPortBase(int port);

    // Control base address taken when port configuration was last confirmed.
    std::uint16_t ControlBaseAddress = 0;
    // LockRTSCheckA .. LockRTSCheckH, port A first.
    std::array<QCheckBox*, 8> LockRTSChecks{};

    // True from the start of the register writes until the closing (or error) box has been answered.
    bool writing() const
    {
        return m_writing;
    }

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    // Start-up and menus.
    void FormCreate();
    void Exit2Click();
    void Howtousethisprogram1Click();
    void TechnicalSupport1Click();

    // Control base address.
    void BaseEditChange();
    void BaseJumperClick();

    // Port options.
    void ModeComboChange();
    void RS232JumperClick();
    void RS4xxJumperClick();
    void RS485JumperClick();
    void RS422JumperClick();
    void AutoRTSJumperClick();
    void AutoRTSCheckClick();
    void LoadComboChange();
    void TLJumperClick();
    void RLJumperClick();
    void ClockJumperClick();
    void ClockComboChange();
    void DFJumperClick();
    void DFComboChange();

    // Port resources.
    void COMBasePanelEnter();
    void ConfigButtonClick();
    void UseButtonClick();
    // The up-down's changing signal: the proposed position (sender() is the up-down).
    void BaseUDChangingEx(int NewValue);
    // A key in a port's edit (sender() is the edit's key relay, its parent the edit).
    void BaseEditKeyDown(QKeyEvent* Key);

private:
    void load(const QString& layoutText);
    // The layout's components by name, as the layout reader made them.
    using ComponentIndex = QHash<QString, QObject*>;
    void bindComponents(const ComponentIndex& components);
    void connectMirrors(const ComponentIndex& components);
    void nameForScreenReaders(const ComponentIndex& components);
    void selectMode(int mode);
    void setStageVisibilityToggled();
    // The "Invalid Setting" box for a check that failed.
    void reportInvalidSetting(const std::string& description);
    int portOfEdit(const QObject* edit) const;
    int portOfUpDown(const QObject* upDown) const;
    void writingFinished();
    void writingFailed(const QString& why);
    void endWriting();

    std::array<QLineEdit*, 8> m_portEdits{};
    std::array<TUpDown*, 8> m_portUpDowns{};
    CardWriter* m_writer = nullptr;
    bool m_writing = false;
    bool m_closePending = false;
};
