// The main dialog: the lens data, the ranges of distances and f-numbers, "Create chart" and
// "Exit". Its initialisation makes the Documents folder the working directory, where the chart
// file goes.
#pragma once

#include "framework.h"

#include <optional>

class CPlenoroDlg : public CDialogEx {
public:
    CPlenoroDlg();
    ~CPlenoroDlg() override;

    const MessageMap* GetMessageMap() const override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

    // The About item opens the About box; every other system command gets the default handling.
    void OnSysCommand(UINT nID, LPARAM lParam);
    // Draws the icon while the dialog is minimised.
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    // "Create chart" and Enter: checks the values, writes the chart and shows it.
    void OnCreateChart();
    // "Exit", Esc and the close box: deletes the chart file and ends the dialog.
    void OnExit();

    static const MessageMap messageMap;
    static const MessageMapEntry messageEntries[];

private:
    void AddAboutItemToSystemMenu();
    void ChangeToDocumentsFolder();
    void FillLists();
    // The table index that a list stands for: its selection, or else the entry whose label is
    // exactly the typed text. Without either, tells the user to choose from the list.
    std::optional<int> ListIndex(const CComboBox& list, int count, std::string (*label)(int),
                                 const char* missingMessage);

    HICON m_hIcon;
    CComboBox m_distanceFrom;
    CComboBox m_distanceTo;
    CComboBox m_fstopFrom;
    CComboBox m_fstopTo;
    CEdit m_focalLength;
    CEdit m_circleOfConfusion;
};
