#pragma once
#include <QIcon>

namespace fendrel::ui::qt {

/// The window icon, drawn at start so the program carries no image files.
QIcon MakeAppIcon();

}  // namespace fendrel::ui::qt
