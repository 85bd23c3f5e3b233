#pragma once

#include "core/filtro_campo.h"
#include "core/ventana_mantenimiento.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QStringList>
#include <QWidget>

// A small master-data window for the field helpers: the fields given, one under another in tab
// order, the state labels, and engine operations that only record what they were asked.
class VentanaPrueba : public QWidget, public VentanaMantenimiento {
public:
    VentanaPrueba(const QString& nombre, std::initializer_list<int> indices, bool conFiltro = true) {
        setObjectName(nombre);
        resize(400, 40 + 25 * static_cast<int>(indices.size()));
        int fila = 0;
        for (const int i : indices) {
            auto* campo = new QLineEdit(this);
            campo->setObjectName(QStringLiteral("Cmp%1").arg(i));
            campo->setGeometry(20, 10 + 25 * fila++, 120, 20);
            campos_.insert(i, campo);
            if (conFiltro)
                FiltroCampo::Instalar(campo, *this, i);
        }
        lista_ = new QListWidget(this);
        lista_->hide();
        marco_ = new QFrame(this);
        marco_->hide();
        for (QLabel** l : {&ayuda_, &info_, &op0_, &op1_, &mov0_, &vub_}) {
            *l = new QLabel(this);
            (*l)->hide();
        }
    }

    QLineEdit* Cmp(int indice) const override { return campos_.value(indice); }
    QWidget* formulario() const override { return const_cast<VentanaPrueba*>(this); }
    QListWidget* LsCmp() const override { return lista_; }
    QWidget* ShCmp() const override { return marco_; }
    QLabel* LbAyuda() const override { return ayuda_; }
    QWidget* ImInfo() const override { return info_; }
    QLabel* LbOp(int indice) const override {
        return indice == 0 ? op0_ : indice == 1 ? op1_ : nullptr;
    }
    QLabel* LbMov(int indice) const override { return indice == 0 ? mov0_ : nullptr; }
    QLabel* LbVub() const override { return vub_; }

    void formatearCampo(QLineEdit* campo, bool saliendo) override {
        operaciones << (saliendo ? u"sale " : u"entra ") + campo->objectName();
    }
    void mostrarLista(QLineEdit* campo) override { operaciones << u"lista " + campo->objectName(); }
    QString textoAyuda(const QString& clave) override { return u"ayuda " + clave; }
    bool hayRegistros() override { return registros; }
    bool regGrabar() override {
        ++grabaciones;
        return grabaBien;
    }
    void descargar() override { descargada = true; }

    QStringList operaciones;
    bool registros = true;
    bool grabaBien = true;
    int grabaciones = 0;
    bool descargada = false;

private:
    QMap<int, QLineEdit*> campos_;
    QListWidget* lista_;
    QFrame* marco_;
    QLabel* ayuda_ = nullptr;
    QLabel* info_ = nullptr;
    QLabel* op0_ = nullptr;
    QLabel* op1_ = nullptr;
    QLabel* mov0_ = nullptr;
    QLabel* vub_ = nullptr;
};
