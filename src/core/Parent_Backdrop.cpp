#include "core/Parent_Backdrop.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>
#include <ranges>

namespace {

// Changes of the widget or of an ancestor after which the ancestors paint differently
// behind the widget.
bool changes_backdrop(QEvent::Type type) {
    switch (type) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ParentChange:
        case QEvent::PaletteChange:
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::EnabledChange:
        case QEvent::LayoutDirectionChange:
            return true;
        default:
            return false;
    }
}

// Whether the widget paints a background of its own: it fills it, or it is the window.
bool paints_background(const QWidget& widget) {
    return widget.autoFillBackground() || widget.isWindow();
}

}  // namespace

Parent_Backdrop::Parent_Backdrop(QWidget& widget) : widget_(widget) {
    widget_.setAttribute(Qt::WA_OpaquePaintEvent);
    widget_.installEventFilter(this);
    watch_ancestors();
}

Parent_Backdrop::~Parent_Backdrop() {
    unwatch_ancestors();
    widget_.removeEventFilter(this);
}

void Parent_Backdrop::unwatch_ancestors() {
    for (const QPointer<QWidget>& ancestor : ancestors_) {
        if (ancestor) ancestor->removeEventFilter(this);
    }
    ancestors_.clear();
}

void Parent_Backdrop::watch_ancestors() {
    unwatch_ancestors();
    for (QWidget* ancestor = widget_.parentWidget(); ancestor;
         ancestor = ancestor->parentWidget()) {
        ancestors_.emplace_back(ancestor);
        ancestor->installEventFilter(this);
        if (paints_background(*ancestor)) break;
    }
}

bool Parent_Backdrop::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == &widget_) {
        // A style may take the attribute off when it polishes the widget (Fusion does
        // for sliders): that comes before the widget is first shown and before it is told
        // of a new style.
        if (type == QEvent::Show || type == QEvent::StyleChange) {
            widget_.setAttribute(Qt::WA_OpaquePaintEvent);
        }
        if (changes_backdrop(type)) picture_ = QPixmap();
        if (type == QEvent::ParentChange) watch_ancestors();
        return false;
    }
    if (!changes_backdrop(type)) return false;
    // The outermost one moving moves all of them together with the widget.
    const bool outermost = !ancestors_.empty() && watched == ancestors_.back();
    if (type != QEvent::Move || !outermost) picture_ = QPixmap();
    if (type == QEvent::ParentChange) watch_ancestors();
    return false;
}

// The ancestors alone (none of their other children), outermost first, painted over the
// widget's place on the background the outermost one paints there.
void Parent_Backdrop::make_picture() {
    const qreal ratio = widget_.devicePixelRatioF();
    picture_ = QPixmap(widget_.size() * ratio);
    picture_.setDevicePixelRatio(ratio);
    {
        QPainter painter(&picture_);
        const QWidget* below = ancestors_.empty() ? nullptr : ancestors_.back().data();
        if (below && paints_background(*below)) {
            painter.setBrushOrigin(-widget_.mapTo(below, QPoint()));
            painter.fillRect(widget_.rect(), below->palette().brush(below->backgroundRole()));
        } else {
            painter.fillRect(widget_.rect(), widget_.palette().brush(QPalette::Window));
        }
    }
    for (const QPointer<QWidget>& ancestor : std::views::reverse(ancestors_)) {
        if (!ancestor) continue;
        const QRect place(widget_.mapTo(ancestor.data(), QPoint()), widget_.size());
        ancestor->render(&picture_, QPoint(), QRegion(place), {});
    }
}

void Parent_Backdrop::Paint(QPainter& painter) {
    if (!widget_.testAttribute(Qt::WA_OpaquePaintEvent)) return;
    // Qt paints nothing behind an opaque widget, not even its own auto-fill.
    const QBrush own = widget_.palette().brush(widget_.backgroundRole());
    const bool filled = widget_.autoFillBackground() && own.isOpaque();
    if (!filled) {
        if (picture_.isNull() || picture_.devicePixelRatio() != widget_.devicePixelRatioF()) {
            make_picture();
        }
        painter.drawPixmap(0, 0, picture_);
    }
    if (widget_.autoFillBackground()) painter.fillRect(widget_.rect(), own);
}
