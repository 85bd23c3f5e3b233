#pragma once

#include "forms/engine/registro_datos.h"

#include <QString>

// Who and what the open form is: the rules of the definitions test the model, the period, the
// form window's Tag and the taxpayer's (or partner's) record.
struct ContextoImpreso {
    QString modelo;  // model code, three characters ("303"; model 111 is "110")
    QString periodo; // as chosen: "1" to "4", "01" to "12" or "A"
    QString prefijo = QStringLiteral("E");        // "E" a taxpayer's own form, "S" a partner's
    QString codigo;                               // the taxpayer code, or the partner's NIF
    QString tag;                                  // the window's Tag: "T" or "A" and the model code
    const RegistroDatos* contribuyente = nullptr; // current record of the taxpayers (not owned)
    const RegistroDatos* socio = nullptr;         // current record of the partners (not owned)

    // The stored key: prefix and trimmed code ("E00012").
    QString clave() const { return prefijo + codigo.trimmed(); }
    // The model column of the definitions and the stored form: "303E".
    QString modeloColumna() const { return modelo + u'E'; }

    // The taxpayer's record (also on a partner's form); 3021 when there is none.
    const RegistroDatos& registroContribuyente() const;
    // The record whose fields the data boxes show: the partner's on a partner's form.
    const RegistroDatos& registroTitular() const;
    // The bank account's record: the partner's on a partner's form.
    const RegistroDatos& registroBanco() const { return registroTitular(); }

    // A quarterly taxpayer has IvaMensual empty or "No"; any other value files monthly.
    bool trimestral() const;
};
