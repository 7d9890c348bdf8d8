#pragma once
#include <QString>

// The user's private folder for what marks a running copy of the program (its lock and its window mark):
// the runtime folder, or a folder of the user's own under the temporary folder when there is none.
// Empty when that folder is not the user's own or others may write into it: nothing is marked there.
QString instance_folder();
