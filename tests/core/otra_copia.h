#pragma once

#include "core/bases_datos.h"

#include <gtest/gtest.h>
#include <optional>

// Another copy of the program on the same data folder: a workspace, and so a connection, of its
// own on the open general and data files, that writes while a window of this copy shows a row.
class OtraCopia {
public:
    OtraCopia() : general_(AbrirSiValida(espacio_, RutaGeneral())),
                  datos_(AbrirSiValida(espacio_, RutaDatos())) {
        EXPECT_TRUE(general_ && datos_) << "la otra copia no abre los ficheros de datos";
    }

    void general(const QString& sql, const QVariantList& parametros) {
        general_->execute(sql, parametros);
    }
    void datos(const QString& sql, const QVariantList& parametros) {
        datos_->execute(sql, parametros);
    }

private:
    EspacioTrabajo espacio_;
    std::optional<BaseDatos> general_;
    std::optional<BaseDatos> datos_;
};
