/*
 * Creates the five parts that attach behaviour to the window's controls and owns them until it is
 * destroyed.
 */
#include "pages/frame/bc_n_frame.h"

#include "pages/frame/bc_n_about.h"
#include "pages/frame/bc_n_dictionaries.h"
#include "pages/frame/bc_n_settings.h"
#include "pages/frame/bc_n_tabs.h"
#include "pages/frame/bc_n_users.h"

bc_n_frame::bc_n_frame(bc_w_main& w)
    : settings_(std::make_unique<bc_n_settings>(w)),
      users_(std::make_unique<bc_n_users>(w)),
      tabs_(std::make_unique<bc_n_tabs>(w)),
      about_(std::make_unique<bc_n_about>(w)),
      dictionaries_(std::make_unique<bc_n_dictionaries>(w)) {}

// Defined here, where the five classes are complete, because unique_ptr can't delete a type that
// is only declared.
bc_n_frame::~bc_n_frame() = default;
