import type;
