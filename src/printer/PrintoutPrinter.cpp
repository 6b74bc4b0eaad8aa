/*
 * Runs a print job from dialogs to paper. print() settles the page layout, lets the user confirm
 * the printer, then asks the caller's plan for items laid out on that page and hands them to
 * render(). Measuring and drawing both take their font from font(), so the heights the plan was
 * built on match the text drawn. The kept page setup lives in the settings object, which
 * pageSetup() and print() both write.
 */
#include "printer/PrintoutPrinter.h"

#include "controls/CommandGate.h"
#include "core/WorkbenchSettings.h"
#include "face/FaceArt.h"
#include "face/FaceRenderer.h"
#include "printer/PageSetup.h"

#include <QFontMetricsF>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>

namespace {

using Printout::Item;
using Printout::Style;

constexpr double kPointsPerInch = 72;
constexpr int kPictureRatio = 4;

class FontMeasure : public Printout::Measure {
  public:
    double width(const QString& text, Style style) const override {
        return QFontMetricsF(PrintoutPrinter::font(style)).horizontalAdvance(text);
    }
    double height(const QString& text, Style style, double wrap) const override {
        const QFontMetricsF metrics(PrintoutPrinter::font(style));
        // An empty text still takes up one line's height.
        if (text.isEmpty()) return metrics.height();
        // A wrap of 0 or less means no word wrap; the width of 1e6 then stands for unlimited room.
        const int flags = wrap > 0 ? Qt::TextWordWrap : 0;
        const double w = wrap > 0 ? wrap : 1e6;
        return metrics.boundingRect(QRectF(0, 0, w, 1e6), flags, text).height();
    }
};

}  // namespace

PrintoutPrinter::PrintoutPrinter(WorkbenchSettings& settings, FaceResources& resources)
    : settings_(settings), resources_(resources) {}

QFont PrintoutPrinter::font(Style style) {
    QFont f = FaceArt::font(QStringLiteral("Verdana"), 12, style.bold);
    f.setUnderline(style.underline);
    return f;
}

const Printout::Measure& PrintoutPrinter::measure() {
    static const FontMeasure measure;
    return measure;
}

void PrintoutPrinter::showDialogsOver(QWidget* parent) {
    // Questions as a message box is: the windows under them take no command
    // until they are answered.
    pageSetupDialog = [parent](QPrinter& printer) {
        // Lives until exec() has returned, so the question lasts as long as the dialog is open.
        const CommandGate::Question question;
        return QPageSetupDialog(&printer, parent).exec() == QDialog::Accepted;
    };
    printDialog = [parent](QPrinter& printer) {
        const CommandGate::Question question;
        return QPrintDialog(&printer, parent).exec() == QDialog::Accepted;
    };
}

bool PrintoutPrinter::pageSetup() {
    QPrinter printer(QPrinter::HighResolution);
    if (!pageSetupDialog || !pageSetupDialog(printer)) return false;
    settings_.PrinterSettings = PageSetup::settingsOf(printer.pageLayout());
    return true;
}

bool PrintoutPrinter::print(const Plan& plan) {
    QPrinter printer(QPrinter::HighResolution);
    // A reference, so assigning to kept below writes the settings themselves.
    QString& kept = settings_.PrinterSettings;
    if (const auto layout = PageSetup::layoutOf(kept)) {
        printer.setPageLayout(*layout);
    } else if (pageSetupDialog && pageSetupDialog(printer)) {
        kept = PageSetup::settingsOf(printer.pageLayout());
    }
    if (!printDialog || !printDialog(printer)) return false;
    // Read after the print dialog, since the user may have changed paper or printer there. The
    // plan's area starts at 0,0 because the painter's origin is the corner of the printable area,
    // inside the margins.
    const QRectF page = printer.pageRect(QPrinter::Point);
    render(printer, plan({0, 0, page.width(), page.height()}, measure()));
    return true;
}

void PrintoutPrinter::render(QPrinter& printer, const std::vector<Item>& plan) {
    QPainter p;
    if (!p.begin(&printer)) return;
    // Device dots per point: at 600 dpi the scale is about 8.33, so 72 points cover 600 dots.
    const double scale = printer.resolution() / kPointsPerInch;
    FaceRenderer renderer(resources_);
    int page = 0;
    for (const Item& item : plan) {
        // The first page exists once the painter has begun, so newPage() is called only to
        // advance. Items must come in ascending page order, as there is no way back; a jump from
        // page 0 to 2 leaves page 1 blank.
        while (page < item.page) {
            printer.newPage();
            ++page;
        }
        // Paired with restore() below, so the scale doesn't build up from item to item.
        p.save();
        p.scale(scale, scale);
        switch (item.kind) {
            case Item::Kind::Text: {
                p.setFont(font(item.style));
                p.setPen(Qt::black);
                // A width of 0 marks an unwrapped text. The extra 1e5 keeps drawText() from
                // clipping a text that runs past its planned box.
                const bool wrapped = item.at.width() > 0;
                const QRectF box(item.at.topLeft(),
                                 QSizeF(wrapped ? item.at.width() : 1e5, item.at.height() + 1e5));
                p.drawText(box, Qt::AlignLeft | Qt::AlignTop | (wrapped ? Qt::TextWordWrap : 0),
                           item.text);
                break;
            }
            case Item::Kind::Line:
                // Width 0 is a cosmetic pen: one device dot wide whatever the scale.
                p.setPen(QPen(Qt::black, 0));
                p.drawLine(item.at.topLeft(), item.at.topRight());
                break;
            case Item::Kind::Key: {
                // A key of 20 by 10 points is rendered at 80 by 40 pixels, then drawn into its 20
                // by 10 place.
                const QSize size = (item.at.size() * kPictureRatio).toSize();
                p.drawImage(item.at, renderer.GetKeyPicture(KeyFaces::KeyboardState{}, item.key,
                                                            false, size, size));
                break;
            }
        }
        p.restore();
    }
    p.end();
}
