import a from 'm' b;
