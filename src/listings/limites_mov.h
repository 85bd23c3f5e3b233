#pragma once

#include "listings/ventana_limites.h"

#include <QString>
#include <array>

class QListWidget;
class QRadioButton;

// "Límites listado": the limits of the VAT register ("LR"), the registers of sales and purchases
// ("VC") and the journals ("D"). Besides the shared limits it chooses the side (Op(0) income,
// Op(1) expense, left in TipoListado as "I" or "G") and a concept number, with its pick list.
class LimitesMov : public VentanaLimites {
public:
    explicit LimitesMov(const QString& tag, QWidget* padre = nullptr);

    QRadioButton* Op(int indice) const { return opciones_.at(indice); }
    QListWidget* List1() const { return list1_; }
    const QString& tag() const { return tag_; }

    // The option's click: the side and the caption.
    void elegirOpcion(int indice);
    bool intro(int indice) override;

protected:
    void buscar(int indice) override;
    void contribuyenteConfirmado(bool avisar) override;
    void entrar(int indice) override;
    bool confirmarAlAceptar() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(class QShowEvent* evento) override;

private:
    // avisar: tell the user when the taxpayer has no concepts.
    void leerConceptos(bool avisar);
    // The concept typed: its description shown, or refused with a word; true when taken.
    bool confirmarConcepto();
    void abrirList1();
    void elegirConcepto();

    QString tag_;
    std::array<QRadioButton*, 2> opciones_{};
    QListWidget* list1_ = nullptr;
    std::array<QString, 15> descripciones_;
    bool primera_ = true;
};

// Shows LimitesMov with the tag: the answer (empty when left), the side in TipoListado. ValorBrw
// and TipoListado are emptied first, and ValorBrw again afterwards.
QStringList PedirLimitesMov(const QString& tag);
