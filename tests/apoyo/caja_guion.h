#pragma once

#include "platform/ui/dialogos_guion.h"
#include "platform/ui/dialogos_qt.h"

#include <QDialog>
#include <QEvent>
#include <QPrinter>
#include <gtest/gtest.h>

// The script's answers given through a box on screen, as a user gives them: each message shows a
// modal box over the active window, which takes the focus, and is answered the moment it is
// active. As with a real question, the program goes on before the window under the box has the
// focus back, and the keys typed meanwhile wait for it. Inputs and dialogs go to the script
// straight. Installed while it lives, over the script given.
//
// PorTeclas: each message shows in the program's own box instead, answered by the keys typed
// ahead as a user answers it (its letter); the script still names the text, title and style, and
// the answer the keys are to give.
class CajaDelGuion : public Dialogos::Servicio {
public:
    enum class Respuestas { AlActivarse, PorTeclas };

    explicit CajaDelGuion(Dialogos::Guion& guion, Respuestas respuestas = Respuestas::AlActivarse)
        : guion_(guion), anterior_(Dialogos::Instalado()), respuestas_(respuestas) {
        Dialogos::Instalar(this);
    }
    ~CajaDelGuion() override { Dialogos::Instalar(anterior_); }
    CajaDelGuion(const CajaDelGuion&) = delete;
    CajaDelGuion& operator=(const CajaDelGuion&) = delete;

    Dialogos::Respuesta mensaje(const QString& texto, int estilo, const QString& titulo) override {
        const Dialogos::Respuesta respuesta = guion_.mensaje(texto, estilo, titulo);
        if (respuestas_ == Respuestas::PorTeclas) {
            const Dialogos::Respuesta tecleada = Dialogos::DialogosQt().mensaje(texto, estilo, titulo);
            EXPECT_EQ(tecleada, respuesta) << texto.toStdString();
            return tecleada;
        }
        Caja caja;
        caja.setWindowTitle(titulo);
        caja.exec();
        return respuesta;
    }
    std::optional<QString> entrada(const QString& pregunta, const QString& titulo,
                                   const QString& porDefecto) override {
        return guion_.entrada(pregunta, titulo, porDefecto);
    }
    std::optional<QString> abrirFichero(const QString& titulo, const QString& directorio,
                                        const QString& filtros) override {
        return guion_.abrirFichero(titulo, directorio, filtros);
    }
    std::optional<Dialogos::FicheroElegido> guardarFichero(const QString& titulo, const QString& ruta,
                                                           const QString& filtros) override {
        return guion_.guardarFichero(titulo, ruta, filtros);
    }
    std::optional<QString> elegirDirectorio(const QString& titulo,
                                            const QString& directorio) override {
        return guion_.elegirDirectorio(titulo, directorio);
    }
    std::optional<QString> elegirImpresora(const QString& titulo) override {
        return guion_.elegirImpresora(titulo);
    }
    bool dialogoImprimir(QPrinter& impresora, const QString& titulo, int paginas) override {
        return guion_.dialogoImprimir(impresora, titulo, paginas);
    }
    QList<Dialogos::Impresora> impresoras() override { return guion_.impresoras(); }

private:
    // Answered as soon as it is the active window: it goes before any held key reaches it.
    class Caja : public QDialog {
    public:
        Caja() { setWindowModality(Qt::ApplicationModal); }

    protected:
        // The offscreen platform activates a window only when asked; a desktop does it itself.
        void showEvent(QShowEvent* evento) override {
            QDialog::showEvent(evento);
            activateWindow();
        }
        bool event(QEvent* evento) override {
            if (evento->type() == QEvent::WindowActivate) {
                const bool r = QDialog::event(evento);
                accept();
                return r;
            }
            return QDialog::event(evento);
        }
    };

    Dialogos::Guion& guion_;
    Dialogos::Servicio* anterior_;
    Respuestas respuestas_;
};
