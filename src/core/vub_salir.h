#pragma once

#include <QDialog>

class QPushButton;

// The exit question. Answers in ResultadoTabla: "No" when the user stays, empty otherwise. "s"
// and "n", alone or with Alt, answer at once; Enter is "Sí" and Esc "No".
class VubSalir : public QDialog {
    Q_OBJECT
public:
    explicit VubSalir(QWidget* parent = nullptr);

    QPushButton* CmSi() const { return cmSi_; }
    QPushButton* CmNo() const { return cmNo_; }

    // The picture of the program that the window shows.
    static QPixmap ImApli(int lado);

protected:
    void showEvent(QShowEvent* evento) override;
    void reject() override;

private:
    void ponerBorde();
    QPushButton* cmSi_;
    QPushButton* cmNo_;
};
