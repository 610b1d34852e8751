import('m');
import('m',);
import('m', { with: { type: 'json' } });
import('m', opts,);
import(specifier);
import.source('s');
import.defer('d');
import.meta;
