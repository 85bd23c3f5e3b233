#pragma once

#include "platform/text/importe.h"

#include <QDate>
#include <QList>
#include <QString>
#include <vector>

class ImpresoCargado;
class PasoImportacion;
struct FuenteImportacion;
struct ImportacionImpreso;

// The withholding certificates the taxpayer hands to each payee: 001 to each lessor whose rent
// carried a withholding (the lessors of the 180, from the year's rent entries), 002 (keys A to F
// and L) and 003 (keys G to K) to each payee of the stored model 190. One sheet a payee; past the form's sheets every
// certificate is printed straight from the same records.

// One box of the stored model 190, as its form saved it.
struct CasillaAlmacenada190 {
    int hoja = 0;
    int casilla = 0;
    double valorNume = 0;
    QString valorAlfa;
};

// The five amounts of a payment: perception, withholding, valuation in kind and payments on
// account made and charged.
struct SumasPercepcion {
    Importe percepcion, retencion, valoracion, ingresoEfectuado, ingresoRepercutido;
};

// Earned income of an earlier year paid this year (arrears): one entry an accrual year.
struct AtrasoPerceptor {
    int ejercicio = 0;
    Importe percepcion, retencion, reducciones, gastos;
};

// What one payee was paid, all slots of his NIF added. The earned-income part (keys A to F and L)
// makes his 002, the activities part (keys G to K) his 003; a payee with keys of both gets both.
struct AcumuladoPerceptor {
    QString nif, nombre;
    bool claveTrabajo = false;   // some slot of key A to F or L
    bool claveActividad = false; // some slot of key G to K
    // Keys A to F of the year, and key L (exempt income).
    SumasPercepcion trabajo;
    Importe reducciones, gastos;
    Importe percepcionL;
    QList<AtrasoPerceptor> atrasos;             // at most kAtrasosCertificado
    QList<int> ejerciciosFueraDelCertificado;   // accrual years past those
    // Keys G, H (subkey 03, subkey 04, any other) and I, J and K together.
    SumasPercepcion claveG, claveH03, claveH04, claveHOtras, clavesIJK;
};

// The accrual years a 002 has room for.
inline constexpr int kAtrasosCertificado = 4;

struct PerceptoresCertificado {
    std::vector<AcumuladoPerceptor> perceptores; // in the order of the stored sheets and slots
    QString declarante; // who signs the summary (box 26 of the summary sheet)
};

// Folds the stored 190 into one record a payee. Each box is placed by its sheet and box number:
// on sheets 1 to 34 three slots of 44 boxes start at boxes 4, 48 and 92 (0 NIF, 2 name, 4 key, 5
// subkey, 6 perception, 7 withholding, 8 accrual year, 9 valuation, 10 and 11 payments on
// account, 20 reductions, 21 expenses), so the order of the rows does not matter. Slots with the
// same NIF (trimmed, in capitals) are one payee; a slot without NIF is a payee of its own. A slot
// with an accrual year is arrears of that year, its reductions and expenses with it.
PerceptoresCertificado AcumularValoresHojas190(const QList<CasillaAlmacenada190>& casillas);

// Signing block of a certificate: place, day, month in capitals, year and who signs.
struct FirmaCertificado {
    QString lugar;
    QDate fecha;
    QString firmante;
};

// Writes one certificate on one sheet: a 002 or a 003 from a payee's record, a 001 from a
// lessor's totals. Every box of the certificate is written, so that a sheet reused for the next
// certificate keeps nothing of the last.
class CasillasImportacion;
void EscribirCertificado002(CasillasImportacion& c, int hoja, const AcumuladoPerceptor& p,
                            const FirmaCertificado& firma);
void EscribirCertificado003(CasillasImportacion& c, int hoja, const AcumuladoPerceptor& p,
                            const FirmaCertificado& firma);
struct ArrendadorCertificado {
    QString nif, nombre;
    Importe alquiler, retencion;
};
void EscribirCertificado001(CasillasImportacion& c, int hoja, const ArrendadorCertificado& a,
                            const FirmaCertificado& firma);

// The notices: more certificates than sheets, and arrears of more earlier years than a 002 shows.
QString AvisoCertificadosDirectos(int hojas);
// Why a 002 or 003 has nothing to import from the saved 190: it has payees, none of the
// certificate's keys; or none at all, and directo when the payee table is past what the form holds.
QString AvisoSinCertificados190(const QString& modelo, bool conPerceptores, bool directo);
QString AvisoAtrasosFueraDelCertificado(const AcumuladoPerceptor& p);

// The sections of the summaries' import for 001, 002 and 003.
void ImportarCertificados(ImpresoCargado& impreso, const ImportacionImpreso& datos,
                          const FuenteImportacion& fuente, PasoImportacion& paso);
