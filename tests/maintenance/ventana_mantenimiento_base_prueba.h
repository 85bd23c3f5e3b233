#pragma once

#include "core/filtro_campo.h"
#include "maintenance/ventana_mantenimiento_base.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QWidget>

// A small master-data window over the real field routines: the fields given, one under another
// in tab order, each with its tag, the value list, and record operations that do nothing.
class VentanaPrueba : public QWidget, public VentanaMantenimientoBase {
public:
    struct Campo {
        int indice;
        const char* tag;
    };

    VentanaPrueba(const QString& nombre, std::initializer_list<Campo> campos) {
        setObjectName(nombre);
        resize(400, 300);
        int fila = 0;
        for (const Campo& c : campos) {
            auto* campo = new QLineEdit(this);
            campo->setGeometry(20, 10 + 25 * fila++, 120, 20);
            campo->setProperty("Tag", QString::fromUtf8(c.tag));
            campo->setProperty("Index", c.indice);
            campos_.insert(c.indice, campo);
            FiltroCampo::Instalar(campo, *this, c.indice);
        }
        lista_ = new QListWidget(this);
        lista_->hide();
        ConectarLista(*this);
        for (QLabel** l : {&ayuda_, &op0_, &op1_, &mov0_, &vub_}) {
            *l = new QLabel(this);
            (*l)->hide();
        }
        info_ = new QLabel(this);
    }

    QLineEdit* Cmp(int indice) const override { return campos_.value(indice); }
    QWidget* formulario() const override { return const_cast<VentanaPrueba*>(this); }
    QListWidget* LsCmp() const override { return lista_; }
    QWidget* ShCmp() const override { return nullptr; }
    QLabel* LbAyuda() const override { return ayuda_; }
    QWidget* ImInfo() const override { return info_; }
    QLabel* LbOp(int indice) const override {
        return indice == 0 ? op0_ : indice == 1 ? op1_ : nullptr;
    }
    QLabel* LbMov(int indice) const override { return indice == 0 ? mov0_ : nullptr; }
    QLabel* LbVub() const override { return vub_; }
    bool hayRegistros() override { return true; }
    bool regGrabar() override { return true; }
    void descargar() override {}

private:
    QMap<int, QLineEdit*> campos_;
    QListWidget* lista_;
    QLabel* ayuda_ = nullptr;
    QLabel* info_ = nullptr;
    QLabel* op0_ = nullptr;
    QLabel* op1_ = nullptr;
    QLabel* mov0_ = nullptr;
    QLabel* vub_ = nullptr;
};
