#pragma once

#include "convert/converter_controller.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelpo::convert {

// The converter window: GRI, TDs, position, a position near the site to choose
// between two solutions, and the Region's ASF; buttons to convert each way and,
// for a site of a Book, to store the result in the site.
class ConverterWindow final : public QDialog {
    Q_OBJECT
  public:
    explicit ConverterWindow(ConverterController &controller, QWidget *parent = nullptr);
    ~ConverterWindow() override;

  private:
    void take();
    void showResult(bool ok);
    ConverterController &c_;
    QLineEdit *gri_, *td1_, *td2_, *lat_, *lon_, *near_, *asf1_, *asf2_;
    QLabel *result_;
    QPushButton *save_;
};

} // namespace kelpo::convert
