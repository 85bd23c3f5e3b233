#pragma once

// What the tests of the choosers and the general view share: a temporary installation with its
// databases open and a few taxpayers, and the browse answered by the test.

#include "core/bases_datos.h"
#include "core/instalacion_prueba.h"
#include "maintenance/brw_llamada.h"
#include "maintenance/ventana_registro.h"
#include "platform/db/constantes_dao.h"
#include "platform/ui/dialogos_guion.h"

#include <QList>
#include <gtest/gtest.h>

class SeleccionesPrueba : public ::testing::Test {
protected:
    SeleccionesPrueba() {
        instalacion.sembrar();
        EXPECT_EQ(AbrirBDs(), kBDsAbiertas);
        Servicios() = ServiciosMantenimiento();
        Servicios().brwLlamada = [this](const PeticionBrw& peticion) {
            peticiones.append(peticion);
            return respuestaBrw;
        };
    }
    ~SeleccionesPrueba() override { Servicios() = ServiciosMantenimiento(); }

    struct Contribuyente {
        const char* codigo;
        const char* nif;
        const char* apellido1;
        const char* apellido2;
        const char* nombre;
        int apl1;
        const char* ivaMensual;
        const char* sociedadCivil;
    };

    void Anadir(const Contribuyente& c) {
        DbGeneral.execute(
            QStringLiteral("INSERT INTO Contribuyentes (Codigo, Nif, Apellido1, Apellido2, Nombre, "
                           "Apl1, IVAMensual, SociedadCivil) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {QString::fromUtf8(c.codigo), QString::fromUtf8(c.nif), QString::fromUtf8(c.apellido1),
             QString::fromUtf8(c.apellido2), QString::fromUtf8(c.nombre), c.apl1,
             QString::fromUtf8(c.ivaMensual), QString::fromUtf8(c.sociedadCivil)});
    }

    // n rows of the taxpayer in a per-taxpayer table of the data database.
    void Filas(const QString& tabla, const QString& codigo, int n,
               const QString& columna = QString(), const QString& valor = QString()) {
        for (int i = 0; i < n; ++i) {
            if (columna.isEmpty())
                DbDatos.execute(QStringLiteral("INSERT INTO [%1] (Codigo) VALUES (?)").arg(tabla),
                                {codigo});
            else
                DbDatos.execute(
                    QStringLiteral("INSERT INTO [%1] (Codigo, %2) VALUES (?, ?)").arg(tabla, columna),
                    {codigo, valor});
        }
    }

    void Socio(const QString& codigo, const QString& nif) {
        Filas(QStringLiteral("Socios"), codigo, 1, QStringLiteral("Nif"), nif);
    }

    InstalacionPrueba instalacion;
    InformadorGrabador informador;
    Dialogos::Guion guion;
    QList<PeticionBrw> peticiones;
    QString respuestaBrw;
};
