#pragma once

struct FuenteImportacion;
struct ImportacionImpreso;

// Filling an annual summary or certificate from the books: the frame that opens the model's
// first selection and runs its section. The form is only filled, never saved; the window
// recalculates it afterwards. It reports its own errors and returns normally; the boxes written
// until then keep their values.
void ImportarDatosResumenes(ImportacionImpreso& datos, const FuenteImportacion& fuente);
