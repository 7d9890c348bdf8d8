#pragma once
// The texts of the platform's own dialogs and buttons (file dialogs, Yes/No, OK/Cancel) in Chinese.
// True when the translation was found and installed; without it they stay in English.
bool install_platform_texts();
