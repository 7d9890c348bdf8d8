#pragma once
// The main window's tab controls: pages numbered from 1 as the program counts them. Selecting a page,
// by the user or by SelectTab, raises selectionchanged(oldindex, newindex); a disabled page can't be
// entered by the user.
#include <QTabWidget>

class bc_o_tab : public QTabWidget {
    Q_OBJECT
  public:
    explicit bc_o_tab(QWidget* parent = nullptr);

    // 1 when the page became (or already was) the selected one, -1 for a number without a page.
    int SelectTab(int index);
    // The selected page's number, 0 when there is none.
    int selectedtab() const;
    // Enables or disables a page and its tab.
    void set_page_enabled(QWidget* page, bool enabled);
    bool page_enabled(const QWidget* page) const;

  signals:
    void selectionchanged(int oldindex, int newindex);

  protected:
    // Adds a page with its tab text and tab picture (a file name; a missing picture shows none).
    void add_page(QWidget* page, const QString& text, const QString& picture);

  private:
    int last_ = 0;
};
