num_sp = 1  sctime = 0  stime = 0  update = 1
classes	min	max	end	beg
0080aaa	0	2	2	0
num_sp = 1  sctime = 1  stime = 187798  update = 1
classes	min	max	end	beg
0080aaa	0	8	8	2
num_sp = 1  sctime = 2  stime = 46290  update = 1
classes	min	max	end	beg
0080aaa	0	24	24	8
num_sp = 1  sctime = 3  stime = 51155  update = 1
classes	min	max	end	beg
0080aaa	0	39	39	24
num_sp = 3  sctime = 4  stime = 18367  update = 1
classes	min	max	end	beg
0080aaa	0	70	70	39
0080aab	0	1	1	0
0086aaa	0	1	1	0
num_sp = 3  sctime = 5  stime = 21812  update = 1
classes	min	max	end	beg
0080aaa	0	132	132	70
0080aab	0	1	1	1
0086aaa	0	1	1	1
num_sp = 3  sctime = 6  stime = 7988  update = 1
classes	min	max	end	beg
0080aaa	0	226	226	132
0080aab	0	3	3	1
0086aaa	0	1	1	1
num_sp = 5  sctime = 7  stime = 20215  update = 1
classes	min	max	end	beg
0080aaa	0	425	425	226
0080aab	0	5	5	3
0079aaa	0	1	1	0
0080aac	0	1	1	0
0086aaa	0	1	1	1
num_sp = 6  sctime = 8  stime = 3149  update = 1
classes	min	max	end	beg
0080aaa	0	494	493	425
0080aab	0	5	1	5
0080aac	0	2	2	1
0079aaa	0	1	0	1
0080aad	0	1	1	0
0086aaa	0	1	1	1
num_sp = 6  sctime = 9  stime = 860  update = 1
classes	min	max	end	beg
0080aaa	0	496	495	493
0045aaa	0	2	2	0
0080aab	0	2	1	1
0080aac	0	2	0	2
0080aad	0	1	1	1
0086aaa	0	1	0	1
num_sp = 5  sctime = 10  stime = 21670  update = 1
classes	min	max	end	beg
0080aaa	0	498	496	495
0045aaa	0	3	2	2
0079aab	0	1	1	0
0080aab	0	1	0	1
0080aad	0	1	0	1
num_sp = 6  sctime = 11  stime = 687  update = 1
classes	min	max	end	beg
0080aaa	0	497	494	496
0045aaa	0	3	0	2
0081aaa	0	2	2	0
0079aab	0	1	1	1
0080aae	0	1	1	0
0080aaf	0	1	0	0
num_sp = 5  sctime = 12  stime = 3793  update = 1
classes	min	max	end	beg
0080aaa	0	496	492	494
0079aab	0	4	3	1
0081aaa	0	4	3	2
0079aac	0	1	1	0
0080aae	0	1	0	1
num_sp = 6  sctime = 13  stime = 9460  update = 1
classes	min	max	end	beg
0080aaa	0	495	490	492
0079aab	0	4	4	3
0081aaa	0	3	2	3
0079aac	0	2	1	1
0080aag	0	1	0	0
0084aaa	0	1	1	0
num_sp = 6  sctime = 14  stime = 1294  update = 1
classes	min	max	end	beg
0080aaa	0	491	486	490
0079aab	0	6	5	4
0081aaa	0	3	2	2
0084aaa	0	3	3	1
0079aac	0	1	1	1
0080aah	0	1	1	0
num_sp = 9  sctime = 15  stime = 243  update = 1
classes	min	max	end	beg
0080aaa	0	487	484	486
0079aab	0	7	5	5
0084aaa	0	3	1	3
0080aah	0	2	2	1
0080aai	0	2	2	0
0081aaa	0	2	2	2
0079aac	0	1	0	1
0080aaj	0	1	1	0
0081aab	0	1	1	0
num_sp = 11  sctime = 16  stime = 5883  update = 1
classes	min	max	end	beg
0080aaa	0	488	487	484
0079aab	0	5	3	5
0080aah	0	4	2	2
0080aai	0	3	3	2
0081aaa	0	2	0	2
0079aad	0	1	1	0
0080aaj	0	1	0	1
0080aak	0	1	1	0
0080aal	0	1	1	0
0081aab	0	1	1	1
0084aaa	0	1	0	1
num_sp = 11  sctime = 17  stime = 4394  update = 1
classes	min	max	end	beg
0080aaa	0	489	484	487
0079aad	0	6	6	1
0079aab	0	4	2	3
0080aai	0	4	2	3
0080aah	0	2	0	2
0045aaa	0	1	1	0
