#pragma once

#include <QByteArray>
#include <QCursor>
#include <QImage>
#include <QLabel>

namespace kelpo {

// The mime type of a symbol dragged from the symbol toolbox: its number as text.
inline const QString kSymbolMimeType = QStringLiteral("application/x-kelpo-symbol");

// A box that shows a symbol picture scaled to fit and takes symbols dropped from
// the symbol toolbox: the site page's symbol boxes (Lead1) and the Include boxes
// of the symbol search (TOCImgIn).
class SymbolBox : public QLabel {
    Q_OBJECT
  public:
    explicit SymbolBox(QWidget *parent = nullptr);

    // Shows a picture stored in the Book (PNG or BMP bytes); empty bytes blank the box.
    void setPictureData(const QByteArray &data);
    void setPicture(const QImage &image);
    QImage picture() const { return image_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The pointer shown while a symbol is over a box, ready to drop.
    static QCursor dropCursor();

  signals:
    // A symbol was dropped: its number (0 is the empty symbol) and its picture;
    // the box already shows the picture when this is emitted.
    void symbolDropped(int number, const QImage &picture);
    void clicked();

  protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

  private:
    void rescale();
    QImage image_;
};

} // namespace kelpo
