#include "entries/defectos_movimiento.h"

#include "entries/calcula_iva.h"

using namespace CampoMov;

namespace {

// The rate and the deductible flag of each line.
constexpr int kTipos[3] = {PorcentajeIva1, PorcentajeIva2, PorcentajeIva3};
constexpr int kDeducibles[3] = {IvaDeducible1, IvaDeducible2, IvaDeducible3};

} // namespace

qint64 NumeroDeConcepto(const QString& texto) {
    return EnteroDe(texto);
}

CamposMov ConDefectosDeConcepto(const CamposMov& campos, const ConceptosMov& conceptos,
                                bool enlazada) {
    CamposMov c = campos;
    const qint64 n = NumeroDeConcepto(c[NumConcepto]);
    if (n < 1 || n > 15)
        return c;
    const bool ingreso = c[TipoIG] == u"Ingreso";
    const ConceptoMov& concepto = conceptos[n - 1];
    const QString valores[4] = {ingreso ? concepto.DescripcionIngreso : concepto.DescripcionGasto,
                                ingreso ? concepto.IvaIngreso : concepto.IvaGasto,
                                ingreso ? concepto.RentaIngreso : concepto.RentaGasto,
                                ingreso ? concepto.C347Ingreso : concepto.C347Gasto};
    const int destinos[4] = {Concepto, IvaDeducible1, IRPF1, C3471};
    for (int k = 0; k < 4; ++k)
        if (!enlazada || c[destinos[k]].isEmpty())
            c[destinos[k]] = valores[k];
    for (int k = 0; k < 3; ++k)
        for (int linea : {IvaDeducible2, IvaDeducible3})
            if (!enlazada || c[linea + k].isEmpty())
                c[linea + k] = c[IvaDeducible1 + k];
    for (int l = 0; l < 3; ++l)
        if (c[kDeducibles[l]] == u"Ex")
            c[kTipos[l]] = QStringLiteral("0,00");
    return c;
}

CamposMov ConDatosDeCliente(const CamposMov& campos, const ClienteProveedor& cliente, bool nueva,
                            bool metalicoElegido) {
    CamposMov c = campos;
    c[ContadorCliPro] = QString::number(cliente.contador);
    for (int i = 0; i < 10; ++i)
        c[Nombre + i] = cliente.datos[i];
    // A new entry takes the card's cash mark until the user chooses one: its default "No" would
    // otherwise hide the card's "Sí" from the 347.
    const QString metalico = TextoListaMov(Metalico, cliente.metalico);
    if (c[Metalico].isEmpty() || (nueva && !metalicoElegido && !metalico.isEmpty()))
        c[Metalico] = metalico;
    if (!nueva)
        return c;
    if (c[PorcentajeIva1].isEmpty())
        c[PorcentajeIva1] = QStringLiteral("0");
    if (c[PorcentajeEquiva1].isEmpty())
        c[PorcentajeEquiva1] = QStringLiteral("0");
    const Importe tipo = ImporteDe(c[PorcentajeIva1]);
    if (cliente.porcentajeIva > Importe() && (tipo.esCero() || tipo == Importe::desdeEntero(21)))
        c[PorcentajeIva1] = TextoImporte(cliente.porcentajeIva);
    if (ImporteDe(c[PorcentajeEquiva1]).esCero())
        c[PorcentajeEquiva1] = TextoImporte(cliente.porcentajeRecargo);
    return c;
}

CamposMov ConLineasRecalculadas(const CamposMov& antes, const CamposMov& despues,
                                QString& totalTecleado) {
    CamposMov c = despues;
    // Line by line, in the order the user's boxes come: rate, surcharge rate, flag.
    constexpr int kCambios[] = {28, 31, 33, 36, 39, 41, 44, 47, 49};
    for (int n : kCambios) {
        if (EsFlagDeducible(n)) {
            // A flag set for the first time computes nothing, unless it makes the line exempt.
            if (antes[n] != despues[n] && (!antes[n].isEmpty() || despues[n] == u"Ex"))
                CalculaIva(c, totalTecleado, n);
        } else if (ImporteDe(antes[n]) != ImporteDe(despues[n])) {
            CalculaIva(c, totalTecleado, n);
        }
    }
    return c;
}
