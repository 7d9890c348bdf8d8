/*
 * Creates the four page objects for the main window and deletes them in reverse order.
 */
#include "pages/broadcastpages/bc_n_broadcastpages.h"

#include "pages/broadcastpages/bc_page_bc.h"
#include "pages/broadcastpages/bc_page_bctask.h"
#include "pages/broadcastpages/bc_page_draft.h"
#include "pages/broadcastpages/bc_page_vs.h"

bc_n_broadcastpages::bc_n_broadcastpages(bc_w_main& w)
    : bc(new bc_page_bc(w)), bctask(new bc_page_bctask(w)), draft(new bc_page_draft(w)), vs(new bc_page_vs(w)) {}

// bc is also a Qt child of the window, so this must run before the window deletes its children.
bc_n_broadcastpages::~bc_n_broadcastpages() {
    delete vs;
    delete draft;
    delete bctask;
    delete bc;
}
