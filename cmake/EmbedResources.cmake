# Writes OUT, a C++ source holding the text of the resource script SCRIPT and
# of its id header HEADER, for the stand-in's dialog builder.
file(READ ${SCRIPT} script_text)
file(READ ${HEADER} header_text)
file(WRITE ${OUT}
"// Generated from res/kestovar.rc and res/resource.h; do not edit.\n"
"extern const char EmbeddedResourceScript[];\n"
"extern const char EmbeddedResourceHeader[];\n"
"const char EmbeddedResourceScript[] = R\"kestovar_rc(${script_text})kestovar_rc\";\n"
"const char EmbeddedResourceHeader[] = R\"kestovar_rc(${header_text})kestovar_rc\";\n")
