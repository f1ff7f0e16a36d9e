// CPixmillDlg: the main dialog (resource 102). It holds the option controls
// and their handlers, the dropped-file list, the live preview and the batch run
// behind "変換"; its message map is a plain table of (message, control, handler).
#pragma once

#include "app/Resource.h"
#include "platform/window/Window.h"

class CPixmillDlg : public CDialog {
   public:
    explicit CPixmillDlg(CWnd* pParent = nullptr);

    // Converts file 0 with the current options and paints it in the preview;
    // a file that cannot be converted leaves the preview black, silently.
    void RefreshPreview();

    // Overrides, in the framework's order.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnInitDialog() override;

   protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    // Window messages
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnDropFiles(HDROP hDropInfo);
    void OnClose();
    // Buttons
    void OnConvert();
    void OnExit();
    void OnInterlaceOn();
    void OnInterlaceOff();
    void OnForceWhiteNo();
    void OnForceWhiteYes();
    void OnMidColorOff();
    void OnMidColorOn();
    void OnTileOff();
    void OnTileOn();
    void OnBlack0Yes();
    void OnBlack0No();
    void OnMethodA();
    void OnMethodB();
    void OnMethodC();
    void OnMethodD();
    void OnScreen5();
    void OnScreen6();
    void OnScreen7();
    void OnScreen8();
    void OnScreen10();
    void OnScreen12();
    // Colour count combo box
    void OnColorCountSelChange();
    void OnColorCountEditChange();

   private:
    // One row of the message map. A WM_COMMAND row names its control and
    // notification; each row fills the one handler its message calls for.
    struct MessageRoute {
        UINT message;
        WORD code;
        int id;
        void (CPixmillDlg::*onEvent)() = nullptr;
        void (CPixmillDlg::*onDrop)(HDROP) = nullptr;
        HCURSOR (CPixmillDlg::*onQueryIcon)() = nullptr;
    };
    static const MessageRoute kMessageMap[];

    // Sets the mode, the controls it allows and the colour count shown.
    void ChangeScreenMode(int screen);

    HICON m_hIcon;
    CListBox m_fileList;
    CComboBox m_colorCount;
    CButton m_interlaceOn;
    CButton m_interlaceOff;
    CButton m_forceWhiteNo;
    CButton m_forceWhiteYes;
    CButton m_midColorOff;
    CButton m_midColorOn;
    CButton m_tileOff;
    CButton m_tileOn;
    CButton m_black0Yes;
    CButton m_black0No;
    CButton m_methodA;
    CButton m_methodB;
    CButton m_methodC;
    CButton m_methodD;
    CButton m_bmpOutNo;
    CButton m_bmpOutYes;
    CButton m_screen5;
    CButton m_screen6;
    CButton m_screen7;
    CButton m_screen8;
    CButton m_screen10;
    CButton m_screen12;
};
