#pragma once
// The page every printout draws on, in twips (1/1440 inch) from the paper's top left
// corner. The same drawing goes to either of two surfaces: the preview page, a page-sized
// picture box whose picture the preview window shows, or the printer, whose document
// starts with the first drawing and is sent by End_Doc. Texts are laid out with fonts
// sized in twips, so a page measures and looks the same on both.
//
//   Print_Surface& page = *Module_canoe::g_Print_Target;
//   page.Set_Font("Arial", 16);
//   page.CurrentX = 600;
//   page.Print("Results for Heat: A1");  // then CurrentX = 0, CurrentY one line down
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QRectF>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class Picture_Box;

// A font of the named face, or of the installed face with the same letter widths ("Arial":
// Liberation Sans, "Courier New": Liberation Mono), sized in twips for the page.
QFont Print_Font(std::string_view face, double points, bool bold = false, bool underline = false);

class Print_Surface {
  public:
    virtual ~Print_Surface() = default;

    virtual bool Is_Printer() const = 0;
    // The page's size in twips.
    virtual double Width() const = 0;
    virtual double Height() const = 0;
    // Clears the page to its background.
    virtual void Cls() = 0;

    // Text position: top left of the next line of text.
    double CurrentX = 0;
    double CurrentY = 0;
    QColor ForeColor{Qt::black};
    // Pen width of box outlines in screen pixels (15 twips each).
    int DrawWidth = 1;

    void Set_Font(std::string_view face, double points);
    void FontSize(double points);
    void FontBold(bool on);
    void FontUnderline(bool on);
    const QFont& Font() const { return font_; }
    double TextWidth(std::string_view text) const;
    double TextHeight(std::string_view text) const;

    // Draws the text at the text position; each line (a CR LF pair ends one) then moves
    // CurrentX to 0 and CurrentY one line of the current font down.
    void Print(std::string_view text);
    // The outline of the box between two corners in the pen width and fore colour.
    void Line_Box(double x1, double y1, double x2, double y2);
    // The picture at its natural size (a screen pixel is 15 twips), or scaled to w × h.
    void PaintPicture(const QImage& picture, double x, double y);
    void PaintPicture(const QImage& picture, double x, double y, double w, double h);
    // Any other drawing, with the painter set to twips of the page.
    void Paint(const std::function<void(QPainter&)>& draw);

  protected:
    // Runs the drawing on a painter whose units are twips of the page.
    virtual void draw(const std::function<void(QPainter&)>& body) = 0;

  private:
    QFont font_ = Print_Font("Arial", 8);
};

// The preview page: the result window's hidden page-sized picture box (15 twips a pixel).
class Preview_Page final : public Print_Surface {
  public:
    explicit Preview_Page(Picture_Box& box) : box_(box) {}

    bool Is_Printer() const override { return false; }
    double Width() const override;
    double Height() const override;
    void Cls() override;
    // The page as drawn so far.
    QImage Page() const;

  protected:
    void draw(const std::function<void(QPainter&)>& body) override;

  private:
    Picture_Box& box_;
};

// The printer (the system's default printer, or the file that platform::printer names).
// The document starts with the first drawing; a printer that cannot take it raises
// "Printer error" (482).
class Printer_Page final : public Print_Surface {
  public:
    Printer_Page() = default;
    ~Printer_Page() override;

    bool Is_Printer() const override { return true; }
    double Width() const override;
    double Height() const override;
    void Cls() override {}
    // True while a document has been started and not yet ended.
    bool Document_Open() const { return painter_.isActive(); }
    // Ends the document and sends its page. Raises "Printer error" when the printer fails.
    void End_Doc();
    // Drops the started document without printing it.
    void Abort_Doc();

  protected:
    void draw(const std::function<void(QPainter&)>& body) override;

  private:
    void start_document();

    std::unique_ptr<QPrinter> printer_;
    QPainter painter_;
};
