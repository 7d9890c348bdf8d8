/*
 * Maps page numbers from 1 onto QTabWidget's indexes from 0. A change of page, whether by the
 * user, SelectTab or the first added page, arrives through currentChanged, and the constructor's
 * handler turns it into selectionchanged using the number kept in last_.
 */
#include "mainwindow/shell/bc_o_tab.h"

#include <QIcon>
#include <QTabBar>

#include "platform/runtime/layout_units.h"
#include "platform/runtime/pictures.h"

namespace {

// Tabs of one width that share the control's width, so every page's tab shows without scrolling.
class fixed_tab_bar : public QTabBar {
  public:
    using QTabBar::QTabBar;

  protected:
    QSize tabSizeHint(int index) const override {
        QSize s = QTabBar::tabSizeHint(index);
        const QWidget* tabs = parentWidget();
        // Four pages in a control 404 wide get (404 - 4) / 4 = 100 each; the test on count()
        // prevents a division by zero.
        if (tabs && count() > 0)
            s.setWidth((tabs->width() - 4) / count());
        return s;
    }
};

}  // namespace

bc_o_tab::bc_o_tab(QWidget* parent) : QTabWidget(parent) {
    // QTabWidget requires its tab bar to be replaced before the first page is added.
    setTabBar(new fixed_tab_bar(this));
    tabBar()->setUsesScrollButtons(false);
    tabBar()->setExpanding(false);
    setFont(pb_font());
    // last_ is updated before the signal goes out, so a handler that selects yet another page
    // still reports the right old number. Going from page 1 to page 3 raises (1, 3); losing the
    // last page raises nothing and leaves last_ at 0.
    connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        const int old = last_;
        last_ = index + 1;
        if (index >= 0)
            emit selectionchanged(old, last_);
    });
}

int bc_o_tab::SelectTab(int index) {
    if (index < 1 || index > count())
        return -1;
    setCurrentIndex(index - 1);
    return 1;
}

int bc_o_tab::selectedtab() const {
    return currentIndex() + 1;
}

void bc_o_tab::set_page_enabled(QWidget* page, bool enabled) {
    const int i = indexOf(page);
    if (i >= 0)
        setTabEnabled(i, enabled);
}

bool bc_o_tab::page_enabled(const QWidget* page) const {
    const int i = indexOf(const_cast<QWidget*>(page));
    // A widget that is not one of the pages counts as disabled.
    return i >= 0 && isTabEnabled(i);
}

void bc_o_tab::add_page(QWidget* page, const QString& text, const QString& picture) {
    addTab(page, QIcon(pictures::path_of(picture)), text);
}
