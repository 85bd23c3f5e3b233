/*
 * Imports withholding certificates into the open form. Model 001 is built from the lessors that
 * the 180 collection returns. Models 002 and 003 are built from the boxes of the saved 190 in the
 * Liquidaciones table, grouped into payee slots and merged by NIF into accumulated payees by key
 * letter. Each lessor or payee fills one sheet with its sums and the signing block. When there are
 * more records than sheets, the sheets take the first ones, and the print service prints every one
 * from a copy of the form. The user is told when the source is empty, when arrears years do not
 * fit, and when the 190 has no suitable payees.
 */
#include "forms/import/certificados_retenciones.h"

#include "forms/engine/impreso_cargado.h"
#include "forms/engine/registro_datos.h"
#include "forms/engine/servicios_impreso.h"
#include "forms/engine/valores_impreso.h"
#include "forms/import/casillas_importacion.h"
#include "forms/import/importar_180.h"
#include "forms/import/importar_190.h"
#include "forms/import/importar_modelo.h"
#include "forms/import/paso_importacion.h"
#include "platform/db/base_datos.h"
#include "platform/report/fila.h"
#include "platform/text/formato.h"
#include "platform/ui/dialogos.h"

#include <QHash>
#include <QStringList>
#include <cmath>
#include <map>

namespace {

// The stored 190: perceptor slots on sheets 1 to 34, the summary sheet after them.
constexpr int kUltimaHojaPerceptores = 34;
// A sheet's slots start at box 4 and take 44 numbers each; with 3 slots they cover boxes 4 to 135,
// and anything else on a payee sheet is ignored.
constexpr int kPrimeraCasillaRanura = 4;
constexpr int kCasillasRanura = 44;
constexpr int kRanurasHoja = 3;
// Box 26 of a sheet past the payee sheets holds the declarant; when several such sheets carry it,
// the highest sheet wins.
constexpr int kCasillaDeclarante = 26;

// One payee slot of the stored 190, read whole before it is folded.
struct Ranura {
    QString nif, nombre, clave;
    int subclave = 0;
    int ejercicio = 0;
    SumasPercepcion sumas;
    Importe reducciones, gastos;
};

Importe ImporteAlmacenado(double valor) { return Informes::ImporteDeValor(QVariant(valor)); }

// desplazamiento is the box's offset inside its slot; unlisted offsets are ignored. The NIF and
// key are uppercased so the later grouping and key tests ignore case, and the subkey and year are
// rounded from the stored double.
void Leer(Ranura& r, int desplazamiento, const CasillaAlmacenada190& c) {
    switch (desplazamiento) {
    case 0: r.nif = c.valorAlfa.trimmed().toUpper(); break;
    case 2: r.nombre = c.valorAlfa.trimmed(); break;
    case 4: r.clave = c.valorAlfa.trimmed().toUpper(); break;
    case 5: r.subclave = static_cast<int>(std::lround(c.valorNume)); break;
    case 6: r.sumas.percepcion = ImporteAlmacenado(c.valorNume); break;
    case 7: r.sumas.retencion = ImporteAlmacenado(c.valorNume); break;
    case 8: r.ejercicio = static_cast<int>(std::lround(c.valorNume)); break;
    case 9: r.sumas.valoracion = ImporteAlmacenado(c.valorNume); break;
    case 10: r.sumas.ingresoEfectuado = ImporteAlmacenado(c.valorNume); break;
    case 11: r.sumas.ingresoRepercutido = ImporteAlmacenado(c.valorNume); break;
    case 20: r.reducciones = ImporteAlmacenado(c.valorNume); break;
    case 21: r.gastos = ImporteAlmacenado(c.valorNume); break;
    default: break;
    }
}

void Sumar(SumasPercepcion& a, const SumasPercepcion& b) {
    a.percepcion += b.percepcion;
    a.retencion += b.retencion;
    a.valoracion += b.valoracion;
    a.ingresoEfectuado += b.ingresoEfectuado;
    a.ingresoRepercutido += b.ingresoRepercutido;
}

// The arrears entry of an accrual year: the one it already has, else a new one while there is
// room; nullptr past the room, the year then noted once.
AtrasoPerceptor* AtrasoDe(AcumuladoPerceptor& p, int ejercicio) {
    for (AtrasoPerceptor& a : p.atrasos)
        if (a.ejercicio == ejercicio) return &a;
    // kAtrasosCertificado bounds the entries; once full, each further year is recorded only once
    // for the user's notice.
    if (p.atrasos.size() < kAtrasosCertificado) {
        p.atrasos.append(AtrasoPerceptor{ejercicio, {}, {}, {}, {}});
        return &p.atrasos.back();
    }
    if (!p.ejerciciosFueraDelCertificado.contains(ejercicio))
        p.ejerciciosFueraDelCertificado.append(ejercicio);
    return nullptr;
}

void Acumular(AcumuladoPerceptor& p, const Ranura& r) {
    const QString& clave = r.clave;
    // A key that is not exactly one character, an empty one included, adds nothing to the payee.
    if (clave.size() != 1) return;
    const QChar letra = clave.front();
    if (letra >= u'A' && letra <= u'F') {
        p.claveTrabajo = true;
        // The valuation in kind and the payments on account stay in the year's sums: the
        // certificate has no room for them by accrual year.
        p.trabajo.valoracion += r.sumas.valoracion;
        p.trabajo.ingresoEfectuado += r.sumas.ingresoEfectuado;
        p.trabajo.ingresoRepercutido += r.sumas.ingresoRepercutido;
        // A year above zero marks arrears. For example, key A with year 2022 and 1000 of
        // perception adds 1000 to the 2022 entry and nothing to the year's perception.
        if (r.ejercicio > 0) {
            if (AtrasoPerceptor* a = AtrasoDe(p, r.ejercicio)) {
                a->percepcion += r.sumas.percepcion;
                a->retencion += r.sumas.retencion;
                a->reducciones += r.reducciones;
                a->gastos += r.gastos;
            }
            // This returns even when there was no room, so arrears of a year past the
            // certificate's entries are left out of every sum.
            return;
        }
        p.trabajo.percepcion += r.sumas.percepcion;
        p.trabajo.retencion += r.sumas.retencion;
        p.reducciones += r.reducciones;
        p.gastos += r.gastos;
    } else if (letra == u'L') {
        p.claveTrabajo = true;
        // Key L keeps only its perception; its withholding and the other sums are not carried.
        p.percepcionL += r.sumas.percepcion;
    } else if (letra == u'G') {
        p.claveActividad = true;
        Sumar(p.claveG, r.sumas);
    } else if (letra == u'H') {
        p.claveActividad = true;
        // Subkeys 3 and 4 of key H have boxes of their own; any other subkey, 0 included, goes to
        // the remaining H sums.
        Sumar(r.subclave == 3   ? p.claveH03
              : r.subclave == 4 ? p.claveH04
                                : p.claveHOtras,
              r.sumas);
    } else if (letra == u'I' || letra == u'J' || letra == u'K') {
        p.claveActividad = true;
        Sumar(p.clavesIJK, r.sumas);
    }
}

// The five sums fill consecutive boxes: primera 15 writes boxes 15 to 19.
void EscribirSumas(CasillasImportacion& c, int hoja, int primera, const SumasPercepcion& s) {
    c.numero(hoja, primera, s.percepcion);
    c.numero(hoja, primera + 1, s.retencion);
    c.numero(hoja, primera + 2, s.valoracion);
    c.numero(hoja, primera + 3, s.ingresoEfectuado);
    c.numero(hoja, primera + 4, s.ingresoRepercutido);
}

// The signing block at its boxes: place, day, month, year and who signs.
struct CasillasFirma {
    int lugar, dia, mes, anyo, firmante;
};

void EscribirFirma(CasillasImportacion& c, int hoja, const CasillasFirma& b,
                   const FirmaCertificado& f) {
    c.texto(hoja, b.lugar, f.lugar);
    c.numero(hoja, b.dia, f.fecha.day());
    // The month is written as its name in capitals, not as a number.
    c.texto(hoja, b.mes, NombreMesMinusculas(f.fecha.month()).toUpper());
    c.numero(hoja, b.anyo, f.fecha.year());
    c.texto(hoja, b.firmante, f.firmante);
}

// The fields are in the order place, day, month, year, signer; in 001 the year box 23 comes before
// the place box 24.
constexpr CasillasFirma kFirma001{24, 25, 26, 23, 28};
constexpr CasillasFirma kFirma002{54, 55, 56, 57, 58};
constexpr CasillasFirma kFirma003{30, 31, 32, 33, 34};

QString TextoDe(const RegistroDatos& r, const char* campo) {
    return TextoDeValor(r.campo(QString::fromLatin1(campo)));
}

// The taxpayer as he signs the lessors' certificates: surnames, and ", " and the name when he
// has one.
QString FirmanteContribuyente(const RegistroDatos& r) {
    return ApellidosYNombre(TextoDe(r, "Apellido1"), TextoDe(r, "Apellido2"), TextoDe(r, "Nombre"));
}

void Informar(const QString& texto) {
    Dialogos::Mensaje(texto, Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion,
                      QStringLiteral("Importación"));
}

// More certificates than the form has sheets: the sheets hold the first ones, and every one is
// printed straight from the same records on a copy of the form, so that the open form keeps what
// the import wrote.
template <class Registro, class Escribir>
void RellenarCertificados(ImpresoCargado& impreso, const QString& modelo,
                          const std::vector<const Registro*>& registros, Escribir escribir) {
    const int hojas = impreso.numeroHojas();
    CasillasImportacion c(impreso);
    // Record i goes on sheet i+1. With 5 records and 3 sheets, sheets 1 to 3 take the first three,
    // and all 5 are then printed.
    for (int i = 0; i < static_cast<int>(registros.size()) && i < hojas; ++i)
        escribir(c, i + 1, *registros[static_cast<size_t>(i)]);
    if (static_cast<int>(registros.size()) <= hojas) return;
    Informar(AvisoCertificadosDirectos(hojas));
    const auto& imprimir = ServiciosDeImpreso().imprimirCertificados;
    // Without a print service, the user only gets the notice, and records past the sheets are not
    // printed.
    if (!imprimir) return;
    // Each printed certificate is written to sheet 1 of this copy, so the open form keeps what the
    // loop above wrote.
    ImpresoCargado copia = impreso;
    CasillasImportacion enCopia(copia);
    imprimir(modelo, copia, static_cast<int>(registros.size()),
             [&](int i) { escribir(enCopia, 1, *registros[static_cast<size_t>(i)]); });
}

void Importar001(ImpresoCargado& impreso, const ImportacionImpreso& datos,
                 const FuenteImportacion& fuente, PasoImportacion& paso) {
    // The lessors of the 180, from the year's rent entries: a certificate says what the summary
    // declares. Those whose rent carried a withholding get one.
    std::vector<ArrendadorCertificado> arrendadores;
    // Only lessors with a withholding above zero get a certificate.
    for (const Arrendador180& a : Recoger180(*fuente.datos, datos.codigoContribuyente, paso).arrendadores)
        if (a.retencion > Importe())
            arrendadores.push_back({a.nif.trimmed(), a.nombre.trimmed(), a.base, a.retencion});
    // The source's taxpayer record takes precedence over the one the form's context holds.
    const RegistroDatos& contribuyente =
        fuente.contribuyente ? *fuente.contribuyente : impreso.contexto.registroContribuyente();
    const FirmaCertificado firma{TextoDe(contribuyente, "Poblacion"), fuente.hoy,
                                 FirmanteContribuyente(contribuyente)};
    // With no lessors the user is told, yet sheet 1 still gets the signing block.
    if (arrendadores.empty()) {
        AvisarSinDatosImportacion();
        CasillasImportacion c(impreso);
        EscribirFirma(c, 1, kFirma001, firma);
        return;
    }
    // The pointers refer into arrendadores, which is not changed again, so they remain valid while
    // the sheets are filled.
    std::vector<const ArrendadorCertificado*> registros;
    for (const ArrendadorCertificado& a : arrendadores)
        registros.push_back(&a);
    RellenarCertificados(impreso, datos.codigoModelo, registros,
                         [&](CasillasImportacion& c, int hoja, const ArrendadorCertificado& a) {
                             EscribirCertificado001(c, hoja, a, firma);
                         });
}

void Importar190Certificados(ImpresoCargado& impreso, const ImportacionImpreso& datos,
                             const FuenteImportacion& fuente, PasoImportacion& paso) {
    paso.contexto = QStringLiteral("Liquidaciones");
    QList<CasillaAlmacenada190> casillas;
    paso([&] {
        // Clearing first means a repeated run of the step does not append the rows twice.
        casillas.clear();
        fuente.datos->recorrerConsulta(
            QStringLiteral("SELECT Hoja, IndexCampo, ValorNume, ValorAlfa FROM Liquidaciones "
                           "WHERE Codigo = ? AND Modelo = ?"),
            {QString(datos.prefijo + datos.codigoContribuyente), QStringLiteral("190E")},
            [&](const FilaConsulta& f) {
                casillas.append({static_cast<int>(f.entero(0)), static_cast<int>(f.entero(1)),
                                 f.valor(2).toDouble(), f.texto(3)});
                return true;
            });
    });
    if (casillas.isEmpty()) return AvisarSinDatosImportacion();

    const PerceptoresCertificado leidos = AcumularValoresHojas190(casillas);
    // Model 002 takes the work keys; any other model code here is treated as 003, the activity
    // keys.
    const bool trabajo = datos.codigoModelo == u"002";
    const RegistroDatos& contribuyente =
        fuente.contribuyente ? *fuente.contribuyente : impreso.contexto.registroContribuyente();
    // Unlike 001, the signer is the declarant read from the saved 190, not the taxpayer's name.
    const FirmaCertificado firma{TextoDe(contribuyente, "Poblacion"), fuente.hoy,
                                 leidos.declarante};
    std::vector<const AcumuladoPerceptor*> registros;
    for (const AcumuladoPerceptor& p : leidos.perceptores)
        if (trabajo ? p.claveTrabajo : p.claveActividad) registros.push_back(&p);
    if (registros.empty()) {
        // A saved 190 without payees is one imported past the form's payees, whose file was
        // written straight from the payee table: the user is told so rather than left with
        // blank certificates.
        const bool directo =
            leidos.perceptores.empty() &&
            Recoger190(*fuente.datos, datos.codigoContribuyente, paso).perceptores.size() >
                kPerceptoresEnImpreso190;
        return Informar(AvisoSinCertificados190(datos.codigoModelo, !leidos.perceptores.empty(), directo));
    }
    // Each work payee with years beyond its arrears entries gets a notice of its own before the
    // sheets are filled.
    if (trabajo)
        for (const AcumuladoPerceptor* p : registros)
            if (!p->ejerciciosFueraDelCertificado.isEmpty())
                Informar(AvisoAtrasosFueraDelCertificado(*p));
    RellenarCertificados(impreso, datos.codigoModelo, registros,
                         [&](CasillasImportacion& c, int hoja, const AcumuladoPerceptor& p) {
                             if (trabajo)
                                 EscribirCertificado002(c, hoja, p, firma);
                             else
                                 EscribirCertificado003(c, hoja, p, firma);
                         });
}

} // namespace

PerceptoresCertificado AcumularValoresHojas190(const QList<CasillaAlmacenada190>& casillas) {
    // The map orders slots by sheet and then slot, so payees come out in the order the form shows
    // them. For example, box 50 of sheet 2 gives relative 46, which is slot 1 at offset 2, the
    // name.
    std::map<std::pair<int, int>, Ranura> ranuras; // by sheet and slot
    int hojaDeclarante = 0;
    PerceptoresCertificado resultado;
    for (const CasillaAlmacenada190& c : casillas) {
        if (c.hoja > kUltimaHojaPerceptores) {
            if (c.casilla == kCasillaDeclarante && c.hoja >= hojaDeclarante) {
                hojaDeclarante = c.hoja;
                resultado.declarante = c.valorAlfa.trimmed();
            }
            continue;
        }
        const int relativa = c.casilla - kPrimeraCasillaRanura;
        // Sheets below 1, and boxes outside the slots of a payee sheet, are skipped.
        if (c.hoja < 1 || relativa < 0 || relativa >= kRanurasHoja * kCasillasRanura) continue;
        Leer(ranuras[{c.hoja, relativa / kCasillasRanura}], relativa % kCasillasRanura, c);
    }
    // Indices are kept rather than pointers, because each emplace_back can move the payees already
    // stored.
    QHash<QString, size_t> porNif;
    for (const auto& [donde, r] : ranuras) {
        if (r.nif.isEmpty() && r.nombre.isEmpty()) continue; // a slot nobody filled
        AcumuladoPerceptor* p = nullptr;
        // Slots without a NIF never merge: each named slot without a NIF becomes a payee of its
        // own.
        if (!r.nif.isEmpty()) {
            const auto hallado = porNif.constFind(r.nif);
            if (hallado != porNif.cend()) p = &resultado.perceptores[*hallado];
        }
        if (!p) {
            if (!r.nif.isEmpty()) porNif.insert(r.nif, resultado.perceptores.size());
            resultado.perceptores.emplace_back();
            p = &resultado.perceptores.back();
            p->nif = r.nif;
        }
        // A later slot with a name replaces the name held; a blank one keeps it.
        if (!r.nombre.isEmpty()) p->nombre = r.nombre;
        Acumular(*p, r);
    }
    return resultado;
}

void EscribirCertificado002(CasillasImportacion& c, int hoja, const AcumuladoPerceptor& p,
                            const FirmaCertificado& firma) {
    c.texto(hoja, 1, p.nif);
    c.texto(hoja, 2, p.nombre);
    EscribirSumas(c, hoja, 15, p.trabajo);
    c.numero(hoja, 21, p.reducciones);
    c.numero(hoja, 22, p.gastos);
    for (int e = 0; e < kAtrasosCertificado; ++e) {
        // Entries the payee lacks are written as an empty AtrasoPerceptor, which clears any values
        // left in those boxes.
        const AtrasoPerceptor a = e < p.atrasos.size() ? p.atrasos[e] : AtrasoPerceptor{};
        // Each arrears entry takes 5 boxes from 23: entry 2 fills boxes 33 to 37.
        const int primera = 23 + 5 * e;
        c.numero(hoja, primera, a.ejercicio);
        c.numero(hoja, primera + 1, a.percepcion);
        c.numero(hoja, primera + 2, a.retencion);
        c.numero(hoja, primera + 3, a.reducciones);
        c.numero(hoja, primera + 4, a.gastos);
    }
    c.numero(hoja, 53, p.percepcionL);
    EscribirFirma(c, hoja, kFirma002, firma);
}

void EscribirCertificado003(CasillasImportacion& c, int hoja, const AcumuladoPerceptor& p,
                            const FirmaCertificado& firma) {
    c.texto(hoja, 1, p.nif);
    c.texto(hoja, 2, p.nombre);
    EscribirSumas(c, hoja, 15, p.claveG);
    EscribirSumas(c, hoja, 20, p.claveHOtras);
    EscribirSumas(c, hoja, 5, p.claveH03);
    EscribirSumas(c, hoja, 25, p.claveH04);
    EscribirSumas(c, hoja, 10, p.clavesIJK);
    EscribirFirma(c, hoja, kFirma003, firma);
}

void EscribirCertificado001(CasillasImportacion& c, int hoja, const ArrendadorCertificado& a,
                            const FirmaCertificado& firma) {
    c.texto(hoja, 3, a.nif);
    c.texto(hoja, 4, a.nombre);
    c.numero(hoja, 18, a.alquiler);
    c.numero(hoja, 17, a.retencion);
    EscribirFirma(c, hoja, kFirma001, firma);
}

QString AvisoCertificadosDirectos(int hojas) {
    return QStringLiteral("ATENCION. \r\rExisten más de %1 perceptores.  Se imprimiran todos "
                          "los certificados automaticamente. ")
        .arg(hojas);
}

QString AvisoSinCertificados190(const QString& modelo, bool conPerceptores, bool directo) {
    // conPerceptores separates a 190 whose payees all have other keys from one with no payees at
    // all.
    if (conPerceptores)
        return QStringLiteral("El modelo 190 grabado no tiene perceptores de las claves %1: no hay "
                              "certificados %2 que importar.")
            .arg(modelo == u"002" ? QStringLiteral("A a F o L") : QStringLiteral("G a K"), modelo);
    QString texto = QStringLiteral("El modelo 190 grabado no tiene ningún perceptor: no hay certificados "
                                   "que importar.");
    if (directo)
        texto += QStringLiteral("\n\nCon más de %1 perceptores el modelo 190 no se rellena en pantalla: "
                                "su fichero se genera directamente de la relación de perceptores, y los "
                                "certificados no pueden importarse del impreso grabado.")
                     .arg(kPerceptoresEnImpreso190);
    return texto;
}

QString AvisoAtrasosFueraDelCertificado(const AcumuladoPerceptor& p) {
    QStringList anyos;
    for (int e : p.ejerciciosFueraDelCertificado)
        anyos << QString::number(e);
    return QStringLiteral("El perceptor %1 (NIF %2) cobró atrasos de más de %3 ejercicios "
                          "anteriores: los de %4 no caben en su certificado y no figuran en él.")
        .arg(p.nombre, p.nif)
        .arg(kAtrasosCertificado)
        .arg(anyos.join(QStringLiteral(", ")));
}

void ImportarCertificados(ImpresoCargado& impreso, const ImportacionImpreso& datos,
                          const FuenteImportacion& fuente, PasoImportacion& paso) {
    // Only 001 comes from the 180; every other model code goes to the saved 190.
    if (datos.codigoModelo == u"001") return Importar001(impreso, datos, fuente, paso);
    Importar190Certificados(impreso, datos, fuente, paso);
}
