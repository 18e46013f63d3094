// A style over the application's own that widens a Fusion menu item by what its drawn check
// column takes beyond the column it was sized for.
#include "MenuItemRoom.h"

#include <QApplication>
#include <QMenu>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

#include <algorithm>

namespace trivel {

namespace {

// The fixed least width Fusion sizes the check column for, in pixels.
constexpr int SizedCheckColumn = 21;
// The share of an item's height Fusion draws its check column at.
constexpr double DrawnCheckColumnShare = 0.79;

class MenuItemRoomStyle final : public QProxyStyle {
public:
    // No base style of its own: it follows the application's, whatever it becomes.
    MenuItemRoomStyle() { setParent(qApp); }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override {
        QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (type != CT_MenuItem || item == nullptr ||
            baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0) {
            return size;
        }
        const int drawn = static_cast<int>(size.height() * DrawnCheckColumnShare);
        const int sized = std::max(item->maxIconWidth, SizedCheckColumn);
        // And half as much again between the words and the keys, which the style's fixed gap
        // left as one space at the larger sizes ("slovo F3").
        const int lacking = std::max(0, drawn - sized);
        size.rwidth() += lacking + lacking / 2;
        return size;
    }
};

} // namespace

void KeepMenuWordsWhole(QMenu& menu) {
    static MenuItemRoomStyle* const style = new MenuItemRoomStyle;
    if (menu.style() != style) {
        menu.setStyle(style);
    }
}

} // namespace trivel
